#include "settings/profile_integer.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace quillop {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value;
};

TEST(ParseProfileIntegerTest, AcceptsTheDecimalForm) {
  const IntegerCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-1", -1},
      {"007", 7},
      {"  12", 12},
      {"\t3", 3},
      {" -4", -4},
      {"2147483647", kMax},
      {"-2147483647", -kMax},
      // The magnitude is limited to 2147483647 on both sides.
      {"2147483648", std::nullopt},
      {"-2147483648", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseProfileInteger(c.text), c.value);
  }
}

TEST(ParseProfileIntegerTest, AcceptsTheHexadecimalForms) {
  const IntegerCase cases[] = {
      {"$3C", 60},         {"$3c", 60},          {" $10", 16},
      {"$0", 0},           {"$000000000001", 1}, {"$7FFFFFFF", kMax},
      {"$80000000", kMin}, {"$FFFFFFFF", -1},    {"$100000000", std::nullopt},
      {"0x0F", 15},        {"0X0f", 15},         {"0x0", 0},
      {"0xFFFFFFFF", -1},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseProfileInteger(c.text), c.value);
  }
}

TEST(ParseProfileIntegerTest, RejectsEverythingElse) {
  const char* const texts[] = {
      "",     "   ",  "-",    "+",   "$",     "0x",   "0X",  "0xG",     " 0x10",
      "00x5", "-$10", "+$10", "$-1", "12abc", "12 ",  "1.5", "1e3",     "- 5",
      "--5",  "yes",  "true", "on",  "0x$1",  "$0x1", "$ 1", "$FFFFFG", "１２",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseProfileInteger(text), std::nullopt);
  }
}

TEST(FormatProfileIntegerTest, WrittenFormReadsBack) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {42, "42"},
      {-12, "-12"},
      {kMax, "2147483647"},
      {-kMax, "-2147483647"},
      // The reader refuses "-2147483648" (see above), so the lowest value goes out in hex.
      {kMin, "$80000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatProfileInteger(c.value), c.text);
    EXPECT_EQ(ParseProfileInteger(c.text), c.value);
  }
}

}  // namespace
}  // namespace quillop

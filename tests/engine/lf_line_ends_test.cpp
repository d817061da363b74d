// A pick with LineEnds::kLf: a lone LF ends the lines of the tagline file and the template
// too, and every line written, "%LINE%" included, ends with LF alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;

using Strings = std::vector<std::string>;

class LfLineEndsTest : public EngineTest {
 protected:
  void SetUp() override {
    files.lineEnds = LineEnds::kLf;
    SetDestination();
  }
};

// The seeds 0, 11 and 22 draw the first, second and third of three taglines (see the pick
// tests); here they stand between LF, CR LF and CR line ends and empty lines of each kind.
TEST_F(LfLineEndsTest, PickCountsAndReadsTaglinesEndedByLf) {
  SetTagfile("first\n\r\n\nsecond\r\n\rthird\n");
  SetSource("-- \n%TAG%\n");
  Strings picked;
  Strings written;
  for (const std::uint32_t seed : {0u, 11u, 22u}) {
    clock.Set(seed);
    ASSERT_EQ(Pick(), PickOutcome::kWritten);
    EXPECT_EQ(report.count, 3);
    picked.push_back(report.written);
    written.push_back(ReadBytes(files.destination));
  }
  EXPECT_EQ(picked, (Strings{"first", "second", "third"}));
  EXPECT_EQ(written, (Strings{"-- \nfirst\n", "-- \nsecond\n", "-- \nthird\n"}));
}

TEST_F(LfLineEndsTest, TemplateLinesEndAtLfAndAreWrittenWithLf) {
  const struct {
    const char* name;
    std::string source;
    std::string tagline;
    std::string destination;
    Strings templateLines;
  } cases[] = {
      {"LF", "-- \n%TAG%\n", "T", "-- \nT\n", {"-- ", "%TAG%"}},
      {"CR LF", "-- \r\n%TAG%\r\n", "T", "-- \nT\n", {"-- ", "%TAG%"}},
      {"CR", "-- \r%TAG%", "T", "-- \nT\n", {"-- ", "%TAG%"}},
      {"mixed", "a\r\nb\nc\r%TAG%", "T", "a\nb\nc\nT\n", {"a", "b", "c", "%TAG%"}},
      {"empty lines of each kind", "\n\r\n\r%TAG%\n", "T", "\n\n\nT\n", {"", "", "", "%TAG%"}},
      {"%LINE% of the template and of the tagline",
       "x%line%y\n%TAG%\n",
       "one%LINE%two",
       "x\ny\none\ntwo\n",
       {"x%line%y", "%TAG%"}},
      {"Ctrl-Z ends the template",
       "%TAG%\n\x1a"
       "after\n",
       "T",
       "T\n",
       {"%TAG%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    ASSERT_TRUE(Write(c.tagline));
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
    EXPECT_EQ(report.templateLines, c.templateLines);
  }
}

}  // namespace
}  // namespace quillop

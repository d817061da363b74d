#pragma once
// How taglines are drawn from a collection: how its files are read, which taglines may be
// picked, and in what order. The defaults read a file of one tagline per line and draw each
// pick at random from all of them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillop {

// How a tagline file is read. kAuto takes a file with a line holding only "%" near its start
// for a fortune file, any other for lines.
enum class TaglineFormat { kAuto, kLines, kFortune };

// Limits a tagline must keep to be picked; 0 is no limit.
struct TaglineLimits {
  std::int32_t maxLines = 0;   // lines it shows as (its line breaks + 1)
  std::int32_t maxLength = 0;  // characters, line breaks not counted

  bool Any() const { return maxLines > 0 || maxLength > 0; }
  friend bool operator==(const TaglineLimits&, const TaglineLimits&) = default;
};

// kRandom draws afresh at each pick; kShuffle picks each tagline once, in random order, before
// any comes again; kSequence picks the one after the last, from the top after the last.
enum class PickOrder { kRandom, kShuffle, kSequence };

struct CollectionOptions {
  TaglineFormat format = TaglineFormat::kAuto;
  TaglineLimits limits;
  PickOrder order = PickOrder::kRandom;
};

// The names the settings file and the command line use: "auto", "lines", "fortune" and
// "random", "shuffle", "sequence"; nullopt for any other text.
std::optional<TaglineFormat> ParseTaglineFormat(std::string_view name);
std::string_view TaglineFormatName(TaglineFormat format);
std::optional<PickOrder> ParsePickOrder(std::string_view name);
std::string_view PickOrderName(PickOrder order);

}  // namespace quillop

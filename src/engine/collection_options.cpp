/*
 * Maps both option enums to their text names and back. Each enum has one table that serves both
 * directions through two shared templates, so a name that is written out parses back to the same
 * value.
 */
#include "engine/collection_options.h"

#include <array>
#include <utility>

namespace quillop {
namespace {

// The first entry doubles as NameOf's fallback, so the default stays on top.
constexpr std::array<std::pair<TaglineFormat, std::string_view>, 3> kFormats{{
    {TaglineFormat::kAuto, "auto"},
    {TaglineFormat::kLines, "lines"},
    {TaglineFormat::kFortune, "fortune"},
}};

constexpr std::array<std::pair<PickOrder, std::string_view>, 3> kOrders{{
    {PickOrder::kRandom, "random"},
    {PickOrder::kShuffle, "shuffle"},
    {PickOrder::kSequence, "sequence"},
}};

template <typename Value, std::size_t N>
std::optional<Value> ByName(const std::array<std::pair<Value, std::string_view>, N>& names,
                            std::string_view name) {
  for (const auto& [value, text] : names) {
    // Exact match, case included: "Auto" yields nullopt.
    if (text == name) return value;
  }
  return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
  for (const auto& [each, text] : names) {
    if (each == value) return text;
  }
  // Reached only for a value its table lacks: a format added to the enum but not to kFormats would
  // be named "auto".
  return names.front().second;
}

}  // namespace

std::optional<TaglineFormat> ParseTaglineFormat(std::string_view name) {
  return ByName(kFormats, name);
}
std::string_view TaglineFormatName(TaglineFormat format) { return NameOf(kFormats, format); }
std::optional<PickOrder> ParsePickOrder(std::string_view name) { return ByName(kOrders, name); }
std::string_view PickOrderName(PickOrder order) { return NameOf(kOrders, order); }

}  // namespace quillop

/*
 * Turns the text and numbers of a settings record into engine options, each field falling back by
 * itself, so one bad entry leaves the others in force.
 */
#include "settings/collection_settings.h"

namespace quillop {
namespace {

// -5 becomes 0; 12 stays 12.
std::int32_t LimitOf(std::int32_t value) { return value > 0 ? value : 0; }

}  // namespace

CollectionOptions CollectionOptionsOf(const ProgramSettings& settings) {
  CollectionOptions options;
  options.format = ParseTaglineFormat(settings.TaglineFormat).value_or(options.format);
  options.order = ParsePickOrder(settings.PickOrder).value_or(options.order);
  options.limits.maxLines = LimitOf(settings.MaxTaglineLines);
  options.limits.maxLength = LimitOf(settings.MaxTaglineLength);
  return options;
}

}  // namespace quillop

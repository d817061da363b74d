#pragma once
// The command line of quillop-pick.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/collection_options.h"
#include "engine/line_ends.h"

namespace quillop::cli {

enum class PickMode { kRandom, kGiven, kCount, kList };

struct PickOptions {
  PickMode mode = PickMode::kRandom;
  std::optional<std::string> settingsFile;
  std::optional<std::string> tagfile;
  std::optional<std::string> source;
  std::optional<std::string> destination;  // "-" is standard output
  std::string tagline;                     // with PickMode::kGiven
  bool nullSeparated = false;              // with PickMode::kList
  LineEnds lineEnds = LineEnds::kFile;     // kLf with --unix
  // The collection options given; each wins over the settings file's for this run.
  std::optional<PickOrder> order;
  std::optional<TaglineFormat> format;
  std::optional<std::int32_t> maxLines;
  std::optional<std::int32_t> maxLength;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  std::optional<PickOptions> options;  // empty on a usage error
  std::string error;                   // what was wrong
};

ParsedOptions ParsePickOptions(int argc, char** argv);

// fromSettings with the collection options given on the command line in place of its own.
CollectionOptions WithGivenCollectionOptions(const PickOptions& options,
                                             CollectionOptions fromSettings);

// The usage line that follows a usage error, and the whole --help text.
extern const char* const kPickUsage;
extern const char* const kPickHelp;

}  // namespace quillop::cli

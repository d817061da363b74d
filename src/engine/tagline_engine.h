#pragma once
// The tagline engine: picks a tagline and writes the destination file from the source
// template. It tells what happened through a PickReport; the windows and the command line
// decide how to show it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/clock.h"
#include "engine/destination_encoding.h"
#include "engine/line_ends.h"
#include "engine/pick_report.h"
#include "engine/tagline_files.h"
#include "files/input_file.h"
#include "files/output_file.h"

namespace quillop {

inline constexpr const char* kTaglinesNotOpened = "ERROR: File with taglines could not be opened !";
inline constexpr const char* kDestinationNotCreated =
    "ERROR: Destination file could not be created !";
inline constexpr const char* kSourceNotOpened = "ERROR: Source file could not be opened !";
inline constexpr const char* kFilesNotDefined = "ERROR: One or more files not defined !";
inline constexpr const char* kSameSourceAndDestination =
    "ERROR: Source and destination are the same file !";
inline constexpr const char* kDestinationIsTagfile =
    "ERROR: Destination is the file with taglines !";
inline constexpr const char* kTaglinesChanged =
    "ERROR: File with taglines changed during the pick !";
// The destination held the user's text and no copy of it could be kept: it is not replaced.
inline constexpr const char* kOldTextNotKept =
    "ERROR: Destination file not replaced: its old text could not be kept !";
inline constexpr int kTaglineListCap = 32000;

// The random generator of the pick: 32-bit state, s := s * 134775813 + 1, draw = upper
// 32 bits of s * n.
class PickRandom {
 public:
  explicit PickRandom(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Draw(std::uint32_t n);
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};

// How a pick ended. The windows need not look (the report has told it); the command-line
// pick turns it into its exit status.
enum class PickOutcome {
  kWritten,     // the destination holds the expanded template
  kNoTaglines,  // the tagline file holds no tagline; counted, nothing written
  kFailed,      // reported through PickReport::Failed
};

class TaglineEngine {
 public:
  // The tagline file and the template are read within bounds.
  explicit TaglineEngine(const Clock& clock, ReadBounds bounds = {})
      : clock_(clock), bounds_(std::move(bounds)) {}

  // A random tagline of files.tagfile, written into the destination. What bounds.atEachStep
  // throws ends the pick; a destination being replaced then keeps its old text.
  PickOutcome PickTagline(const TaglineFiles& files, PickReport& report,
                          OutputFile* stream = nullptr) const;

  // The template expanded with tagline, written into the destination: files.destination, or
  // stream when one is given, a stream that is already open (the command line's standard
  // output), which is written where it stands and never emptied or replaced. The destination
  // is in one encoding (DestinationEncoding); a file named .html or .htm gets the tagline as
  // HTML text (HtmlTagline). The report hears the tagline as it came. True when written.
  // Throws IoError.
  bool WriteDestination(const TaglineFiles& files, const std::string& tagline, PickReport& report,
                        OutputFile* stream = nullptr,
                        TaglineOrigin origin = TaglineOrigin::kFile) const;

 private:
  const Clock& clock_;
  ReadBounds bounds_;
};

// Calls line for each line of the template as read; false when it does not open. The line
// ends it was read with go to ends, so that a window saves the lines with the same. Throws
// IoError, after the lines read before the error.
bool ReadTemplateLines(const std::string& source,
                       const std::function<void(const std::string&)>& line,
                       const ReadBounds& bounds = {}, LineEnds* ends = nullptr);

}  // namespace quillop

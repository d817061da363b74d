#pragma once
// The tagline engine: reads the tagline file, picks a tagline, writes the destination file
// from the source template. The main window's methods of the same names call these.

#include <cstdint>
#include <string>

#include "engine/clock.h"
#include "engine/input_file.h"
#include "engine/io_error.h"
#include "engine/main_window_outputs.h"
#include "engine/output_file.h"
#include "settings/program_settings.h"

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
inline constexpr const char* kNoTaglinesAvailable = "No taglines available !";
inline constexpr const char* kNoTaglineSelected = "No tagline selected !";
inline constexpr const char* kTotalTaglines = "Total taglines:";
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

// How a pick ended. The GUI ignores it (the outputs show it); the command-line pick turns
// it into its exit status.
enum class PickOutcome {
  kWritten,     // the destination holds the expanded template
  kNoTaglines,  // the tagline file holds no tagline; nothing reported, nothing written
  kFailed,      // reported through ReportStatus
};

class TaglineEngine {
 public:
  TaglineEngine(ProgramSettings& settings, MainWindowOutputs& outputs, const Clock& clock);

  void ReadTaglines();
  void CheckNumberOfTags();
  void ReloadTaglineList();
  PickOutcome PickTagline();
  void ListBoxManualDblClick();
  // True when the destination was written.
  bool WriteDestination(const std::string& tagline);
  void ReadSourcefile();
  void ReportStatus(const std::string& text);

  // The same picks with the expanded template written to a stream that is already open (the
  // command line's standard output) instead of the destination file; LastResultMemo is not
  // loaded, as nothing can be read back.
  PickOutcome PickTaglineInto(OutputFile& destination);
  bool WriteDestinationInto(const std::string& tagline, OutputFile& destination);

  // The tagline PickTagline chose last (empty before the first pick); for callers that
  // echo it, such as the command-line pick.
  const std::string& LastPicked() const { return lastPicked_; }
  // The text of the last ReportStatus, for callers that print it.
  const std::string& LastReport() const { return lastReport_; }

 private:
  // The random tagline, or the outcome that ends the pick before writing.
  PickOutcome ChooseRandomTagline();
  // Clears the list and its hint and refills it; false when the file did not open.
  bool RefillTaglineList(std::size_t& listed);
  bool CheckDistinct(const InputFile& source, const OutputFile& destination);
  bool CheckNotTagfile(const OutputFile& destination);
  void ExpandTemplate(InputFile& source, const std::string& tagline, OutputFile& destination);
  void ShowPicked(const std::string& tagline);
  bool Fail(const std::string& text);

  ProgramSettings& settings_;
  MainWindowOutputs& outputs_;
  const Clock& clock_;
  std::string lastPicked_;
  std::string lastReport_;
};

}  // namespace quillop

#pragma once
// The tagline engine: reads the tagline file, picks a tagline, writes the destination file
// from the source template. The main window's methods of the same names call these.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clock.h"
#include "engine/main_window_outputs.h"
#include "settings/program_settings.h"

namespace quillop {

// A read or write error on a file that is already open, or a failed whole-file load.
// The event dispatch shows its message followed by ".".
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kTaglinesNotOpened = "ERROR: File with taglines could not be opened !";
inline constexpr const char* kDestinationNotCreated = "ERROR: Destination file could not be created !";
inline constexpr const char* kSourceNotOpened = "ERROR: Source file could not be opened !";
inline constexpr const char* kFilesNotDefined = "ERROR: One or more files not defined !";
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

class TaglineEngine {
 public:
  TaglineEngine(ProgramSettings& settings, MainWindowOutputs& outputs, const Clock& clock);

  void ReadTaglines();
  void CheckNumberOfTags();
  void ReloadTaglineList();
  void PickTagline();
  void ListBoxManualDblClick();
  void WriteDestination(const std::string& tagline);
  void ReadSourcefile();
  void ReportStatus(const std::string& text);

  // The tagline PickTagline chose last (empty before the first pick); for callers that
  // echo it, such as the command-line pick.
  const std::string& LastPicked() const { return lastPicked_; }

 private:
  ProgramSettings& settings_;
  MainWindowOutputs& outputs_;
  const Clock& clock_;
  std::string lastPicked_;
};

}  // namespace quillop

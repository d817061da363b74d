#pragma once
// Modal open-file, save-file and font dialogs.

#include <cstdint>
#include <optional>
#include <string>

namespace quillop::platform {

struct FileDialogOptions {
  bool ReadOnly = false;
  bool HideReadOnly = false;
  bool PathMustExist = false;
  bool FileMustExist = false;
  bool CreatePrompt = false;
  bool NoNetworkButton = false;
  bool OverwritePrompt = false;

  bool operator==(const FileDialogOptions&) const = default;
};

struct FileDialogRequest {
  FileDialogOptions Options;
  std::string InitialDir;  // bytes of a path
  std::string FileName;
  // "Description|patterns|…" pairs, the first shown first. The chosen name comes back as the
  // user gave it: no extension is added.
  std::string Filter = "Text file (*.txt)|*.txt|All files (*)|*";
};

struct Font {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels
  int Size = 8;      // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint32_t Color = 0x80000008;  // clWindowText

  bool operator==(const Font&) const = default;
};

class Dialogs {
 public:
  Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;
  virtual ~Dialogs() = default;

  // The chosen full file name, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  // Opens with initial; the chosen font, or nothing when cancelled.
  virtual std::optional<Font> ChooseFont(const Font& initial) = 0;
};

}  // namespace quillop::platform

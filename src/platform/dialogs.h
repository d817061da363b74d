#pragma once
// Modal open-file, save-file and font dialogs.

#include <QStringList>
#include <optional>
#include <string>

namespace quillop::platform {

// The checks a file dialog makes on the chosen name before it takes it; each refused name
// leaves the dialog open.
struct FileDialogOptions {
  bool PathMustExist = false;    // a name in a folder that does not exist: a warning
  bool FileMustExist = false;    // a file that does not exist: a warning
  bool CreatePrompt = false;     // a file that does not exist: taken only on Yes
  bool OverwritePrompt = false;  // a file that exists: taken only on Yes

  bool operator==(const FileDialogOptions&) const = default;
};

struct FileDialogRequest {
  FileDialogOptions Options;
  std::string InitialDir;  // bytes of a path
  std::string FileName;
  // As QFileDialog::setNameFilters takes them ("Text file (*.txt)"), the first selected; none
  // lists every file. The chosen name comes back as the user gave it: no extension is added.
  QStringList NameFilters;
};

struct Font {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels
  int Size = 8;      // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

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
  // An existing folder, opened in request.InitialDir; the options and filters do not apply.
  virtual std::optional<std::string> OpenFolder(const FileDialogRequest& request) = 0;
  // Opens with initial; the chosen font, or nothing when cancelled.
  virtual std::optional<Font> ChooseFont(const Font& initial) = 0;
};

}  // namespace quillop::platform

#pragma once
// The tagline editor: the whole tagline file as one plain text, saved back on request. While
// it is open the main window is disabled; leaving it offers to save text not saved yet,
// enables the main window again and rebuilds the main window's tagline list from the file.
// Its controls are its own; each carries its design name as objectName.

#include <QMainWindow>
#include <QString>
#include <functional>

#include "engine/line_ends.h"
#include "platform/platform.h"
#include "platform/qt/text_codec.h"
#include "settings/program_settings.h"

class QCloseEvent;
class QShowEvent;

namespace quillop {

class ByteMemo;

inline constexpr const char* kEditorCaption = "Quillop Editor";
inline constexpr const char* kConfirmSaveTaglines = "Do you want to save the taglines file ?";
inline constexpr const char* kConfirmConvertToUtf8 =
    "The taglines file is written in Windows-1252, which cannot hold every character of the "
    "text. Do you want to convert the whole file to UTF-8 ?";

class TaglineEditor final : public QMainWindow {
  Q_OBJECT

 public:
  // mainWindow is disabled while the editor is open; readTaglines rebuilds its tagline list.
  // Both must outlive the editor. Created hidden.
  TaglineEditor(ProgramSettings& settings, platform::Platform& platform, QWidget* mainWindow,
                std::function<void()> readTaglines, QWidget* parent = nullptr);

  // The main window's "Edit" button: show the editor, load the tagline file (or file, one of
  // a folder of them), disable the main window. A file that cannot be loaded stops it before
  // the main window is disabled.
  void Open(const std::string& file = {});

  // While the editor is open: restored when minimised, shown, raised and activated. Nothing
  // while it is closed.
  void ComeForward();

  // Before the program ends: offers to save text not saved yet. False when the user cancelled
  // or the save failed (the error is shown); the editor then stays as it is.
  bool MayEnd();

 protected:
  void showEvent(QShowEvent* event) override;
  // The window has no close box; any other close (the window manager, a key) runs Exit, so
  // the main window is never left disabled.
  void closeEvent(QCloseEvent* event) override;

 private:
  // File > Save: offers to save the memo to the tagline file; the editor stays open.
  void onSaveChosen();
  // Ctrl+S: saves the memo without a question; the editor stays open.
  void onSaveKeyPressed();
  // File > Exit: offers to save text not saved yet (Yes, No or Cancel), then enables the main
  // window, clears the memo, rebuilds the main window's list and hides the editor. Cancel or
  // a failed save stops it, with the editor still open.
  void onExitChosen();

  void BuildMenu();
  // The memo font of the settings, or the desktop's.
  void ApplyMemoFont();
  void LoadMemo();
  // While the memo holds text not saved: asks, and saves on Yes. True to go on: nothing to
  // save, saved, or No.
  bool OfferToSave();
  // Writes the memo in the file's encoding. Text that encoding cannot hold is written as
  // UTF-8 only when the user agrees to convert the whole file; false when not written.
  bool SaveMemo();

  ByteMemo* memo_ = nullptr;
  ProgramSettings& settings_;
  std::string file_;  // the file open in the memo
  platform::Platform& platform_;
  QWidget* mainWindow_;
  std::function<void()> readTaglines_;
  // How the file was written when loaded; the memo holds its text as UTF-8.
  TextEncoding encoding_ = TextEncoding::kUtf8;
  LineEnds lineEnds_ = LineEnds::kLf;  // those of the file loaded
  bool centred_ = false;
};

}  // namespace quillop

#pragma once
// The tagline editor: the whole tagline file as one plain text, saved back on request. While
// it is open the main window is disabled; leaving it offers to save, enables the main window
// again and rebuilds the main window's tagline list from the file. Its controls are its own;
// each carries its design name as objectName.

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

  // The main window's "Edit" button: show the editor, load the tagline file, disable the
  // main window. A file that cannot be loaded stops it before the main window is disabled.
  void Open();

  // While the editor is open: restored when minimised, shown, raised and activated. Nothing
  // while it is closed.
  void ComeForward();

 protected:
  void showEvent(QShowEvent* event) override;
  // The window has no close box; any other close (the window manager, a key) runs Exit, so
  // the main window is never left disabled.
  void closeEvent(QCloseEvent* event) override;

 private:
  // File > Save: offers to save the memo to the tagline file; the editor stays open.
  void onSaveChosen();
  // File > Exit: offers to save, then enables the main window, clears the memo, rebuilds the
  // main window's list and hides the editor. A failed or declined save stops it, with the
  // editor still open.
  void onExitChosen();

  void BuildMenu();
  void LoadMemo();
  // Writes the memo in the file's encoding. Text that encoding cannot hold is written as
  // UTF-8 only when the user agrees to convert the whole file; false when not written.
  bool SaveMemo();

  ByteMemo* memo_ = nullptr;
  ProgramSettings& settings_;
  platform::Platform& platform_;
  QWidget* mainWindow_;
  std::function<void()> readTaglines_;
  // How the file was written when loaded; the memo holds its text as UTF-8.
  TextEncoding encoding_ = TextEncoding::kUtf8;
  LineEnds lineEnds_ = LineEnds::kLf;  // those of the file loaded
  bool centred_ = false;
};

}  // namespace quillop

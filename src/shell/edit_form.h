#pragma once
// The tagline editor: the whole tagline file as one plain text, saved back on request. While
// it is open the main window is disabled; leaving it offers to save, enables the main window
// again and rebuilds the main window's tagline list from the file. Its controls are its own;
// each carries its design name as objectName.

#include <QMainWindow>
#include <QString>
#include <functional>

#include "platform/platform.h"
#include "platform/qt/text_codec.h"
#include "settings/program_settings.h"

class QCloseEvent;
class QPlainTextEdit;
class QShowEvent;

namespace quillop {

inline constexpr const char* kEditorCaption = "Quillop Editor";
inline constexpr const char* kConfirmSaveTaglines = "Do you want to save the taglines file ?";

class TEditForm final : public QMainWindow {
  Q_OBJECT

 public:
  // mainWindow is disabled while the editor is open; readTaglines rebuilds its tagline list.
  // Both must outlive the editor. Created hidden.
  TEditForm(ProgramSettings& settings, platform::Platform& platform, QWidget* mainWindow,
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
  // main window's list and hides the editor. A failed save stops it, with the editor still
  // open.
  void onExitChosen();

  void BuildMenu();
  void LoadMemo();
  void SaveMemo();
  // The bytes to write: the loaded bytes while the text is unchanged, else the text with
  // CR LF line breaks, encoded as the file was.
  std::string MemoBytes() const;
  QString RawMemoText() const;
  void ForgetLoadedText();

  QPlainTextEdit* memo_ = nullptr;
  ProgramSettings& settings_;
  platform::Platform& platform_;
  QWidget* mainWindow_;
  std::function<void()> readTaglines_;
  platform::ShownText loaded_;
  QString loadedRaw_;
  bool centred_ = false;
};

}  // namespace quillop

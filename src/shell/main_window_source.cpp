// The Source tab: the template memo, its Save and Reload, and the question that keeps the
// user's unsaved edits from being replaced or lost at the end.

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "engine/text_file.h"
#include "platform/qt/text_codec.h"
#include "shell/main_window.h"
#include "shell/main_window_memo.h"

namespace quillop {

bool MainWindow::SourceEdited() const { return sourceMemo_->document()->isModified(); }

// Returns true when the caller may replace or drop the memo's text: nothing was edited, the edits
// were saved, or the user gave them up. On false the text has to stay.
bool MainWindow::OfferToSaveSource(const std::string& fileName) {
  if (!SourceEdited()) return true;
  switch (platform_.boxes.SaveQuestionBox(kConfirmSaveSourceEdits)) {
    case platform::SaveAnswer::kSave:
      if (!fileName.empty()) return WriteSource(fileName);
      // Without a file name nothing can be saved, so the user is sent to the settings page and the
      // edits stay in the memo.
      AskForSourceName();
      return false;
    case platform::SaveAnswer::kDiscard:
      return true;
    case platform::SaveAnswer::kCancel:
      break;
  }
  return false;
}

bool MainWindow::WriteSource(const std::string& fileName) {
  // Uses the line ends noted when the memo was last filled, so a save keeps them.
  if (!SaveLines(fileName, MemoLines(*sourceMemo_), sourceLineEnds_)) {
    Beep();
    InformationBox(platform::DecodeBytes(kErrorCreating + fileName));
    return false;
  }
  // Cleared only after a successful save: after a failed one SourceEdited() still holds and the
  // question comes again.
  sourceMemo_->document()->setModified(false);
  return true;
}

void MainWindow::AskForSourceName() {
  Beep();
  InformationBox(kSelectSourceFirst);
  ShowPage(Page::kSettings);
}

void MainWindow::onSaveSourceClicked() {
  if (settings_.Source.empty()) {
    AskForSourceName();
    return;
  }
  if (!platform_.boxes.ConfirmationBox(kConfirmSaveSource)) return;
  if (!WriteSource(settings_.Source)) return;
  Beep();
  InformationBox(kSourceSaved);
}

void MainWindow::onReloadSourceClicked() {
  if (OfferToSaveSource(settings_.Source)) ReadSourcefile();
}

}  // namespace quillop

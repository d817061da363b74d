// The main window's side of the engine's outputs, and the window's own placement and close.

#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>

#include "platform/qt/text_codec.h"
#include "platform/x11/keep_off_taskbar.h"
#include "shell/main_form.h"
#include "shell/main_form_list_model.h"
#include "shell/main_form_memo.h"
#include "shell/tray_form.h"

namespace quillop {

void TMainForm::SetLastTagline(const std::string& text) {
  LastTagline->setText(platform::DecodeBytes(text));
}

void TMainForm::ClearLastResultMemo() { LastResultMemo->clear(); }

void TMainForm::SetLastResultMemoText(const std::string& text) {
  QString shown = platform::DecodeBytes(text);
  // Turns each CR LF pair into one line feed, so "a\r\nb" is shown as two lines.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  LastResultMemo->setPlainText(shown);
}

// Leaves one empty block without stored bytes, which AppendMemoLine fills with the first line
// instead of starting a second block.
void TMainForm::ClearSourceMemo() { SourceMemo->clear(); }

// The original bytes are kept with the line, so MemoLines can return an unedited line byte for
// byte.
void TMainForm::AddSourceMemoLine(const std::string& line) { AppendMemoLine(*SourceMemo, line); }

void TMainForm::ClearTaglineList() { taglineModel_->Clear(); }

void TMainForm::AddTaglines(std::vector<std::string> entries) {
  taglineModel_->Append(std::move(entries));
}

int TMainForm::TaglineListCount() const { return taglineModel_->Count(); }

// Returns -1 when nothing is selected; callers must check for it before using the row.
int TMainForm::TaglineListSelection() const {
  const QModelIndexList selected = ListBoxManual->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

std::string TMainForm::TaglineListEntry(int index) const { return taglineModel_->Entry(index); }

void TMainForm::SetTaglineListHint(const std::string& hint) {
  ListBoxManual->setToolTip(platform::DecodeBytes(hint));
}

void TMainForm::SetNumberOfTagsLabel(const std::string& text) {
  NumberOfTagsLabel->setText(platform::DecodeBytes(text));
  // Without this the label keeps its old width and cuts off a longer count.
  NumberOfTagsLabel->adjustSize();
}

void TMainForm::SetWarning32000Visible(bool visible) { Warning32000->setVisible(visible); }

void TMainForm::SetTrayToolTip(const std::string& text) { trayForm_.TrayIcon1.SetToolTip(text); }

void TMainForm::ShowMainWindow() {
  // Centres only before the first show, so a window the user has moved stays where it is.
  if (!placed_) CentreOnScreen();
  show();
  // For a window already visible show does nothing, so raising and activating bring it forward.
  raise();
  activateWindow();
}

void TMainForm::Beep() { platform_.boxes.MessageBeep(0); }

void TMainForm::InformationBox(const std::string& text) { platform_.boxes.InformationBox(text); }

// --- the window -------------------------------------------------------------------------------

void TMainForm::CentreOnScreen() {
  // Set before the screen is looked up, so centring is tried once even if there is no screen.
  placed_ = true;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  // The area's own origin is added because it need not be 0, as on a second monitor. In a 1920 by
  // 1040 area at 0, 0 the 409 by 178 window goes to 755, 431.
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TMainForm::setVisible(bool visible) {
  // Done before the base call makes the window appear, and skipped if it is already visible.
  if (visible && !isVisible()) platform::KeepOffTaskbar(*this);
  QWidget::setVisible(visible);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The close box only hides the window; the program lives on in the tray.
  event->ignore();
  hide();
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPosition();
}

// x() and y() include the window frame, as move() expects, so the stored pair can be passed back
// to it.
void TMainForm::KeepPosition() { trayForm_.MainWindowPosition = {x(), y()}; }

}  // namespace quillop

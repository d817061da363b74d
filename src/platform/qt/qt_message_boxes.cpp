#include "platform/qt/qt_message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/qt/qt_application_object.h"
#include "platform/qt/text_codec.h"

namespace quillop::platform {
namespace {

// Ctrl+C copies the caption and the text, so a user can paste an error into a report.
class CopyableMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QApplication::clipboard()->setText(windowTitle() + QLatin1Char('\n') + text() +
                                         QLatin1Char('\n'));
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
};

// CR LF and a lone CR break the line, as LF does.
QString WithLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Texts are plain: a tagline or a file name that looks like markup is shown as typed.
void Prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& caption,
             const QString& text) {
  box.setIcon(icon);
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(WithLineBreaks(text));
}

void ShowOkBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
               QWidget* owner) {
  CopyableMessageBox box(owner);
  Prepare(box, icon, caption, text);
  box.setStandardButtons(QMessageBox::Ok);
  RunModal(box);
}

}  // namespace

QString BoxText(const std::string& bytes) { return WithLineBreaks(DecodeBytes(bytes)); }

int RunModal(QDialog& dialog) {
  dialog.setWindowModality(Qt::WindowModal);
  const QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
  const int result = dialog.exec();
  // Window managers do not all hand the focus back to the window a closed box belonged to;
  // without it the keyboard reaches nothing until the user clicks. The window's focus widget
  // takes the focus again with the activation.
  if (owner && owner->isVisible() && !owner->isMinimized()) owner->activateWindow();
  return result;
}

void ShowErrorBox(const std::string& caption, const std::string& text, QWidget* owner) {
  ShowOkBox(QMessageBox::Critical, DecodeBytes(caption), DecodeBytes(text), owner);
}

void QtMessageBoxes::Beep() { QApplication::beep(); }

void QtMessageBoxes::InformationBox(const QString& text) {
  ShowOkBox(QMessageBox::NoIcon, DecodeBytes(app_.Title()), text, app_.BoxOwner());
}

bool QtMessageBoxes::ConfirmationBox(const QString& question) {
  CopyableMessageBox box(app_.BoxOwner());
  Prepare(box, QMessageBox::Question, QStringLiteral("Confirm"), question);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  RunModal(box);
  return box.clickedButton() == yes;
}

SaveAnswer QtMessageBoxes::SaveQuestionBox(const QString& question) {
  CopyableMessageBox box(app_.BoxOwner());
  Prepare(box, QMessageBox::Question, QStringLiteral("Confirm"), question);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  RunModal(box);
  // A box ended without a click (the session is ending) keeps the text as it is.
  if (box.clickedButton() == yes) return SaveAnswer::kSave;
  if (box.clickedButton() == no) return SaveAnswer::kDiscard;
  return SaveAnswer::kCancel;
}

ForeignFileAnswer QtMessageBoxes::ForeignFileBox(const QString& question) {
  CopyableMessageBox box(app_.BoxOwner());
  Prepare(box, QMessageBox::Question, QStringLiteral("Confirm"), question);
  QPushButton* useAsTemplate =
      box.addButton(QStringLiteral("Use as &template"), QMessageBox::AcceptRole);
  QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::DestructiveRole);
  QPushButton* another =
      box.addButton(QStringLiteral("Choose &another file"), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(useAsTemplate);
  box.setEscapeButton(cancel);
  RunModal(box);
  if (box.clickedButton() == useAsTemplate) return ForeignFileAnswer::kUseAsTemplate;
  if (box.clickedButton() == replace) return ForeignFileAnswer::kReplace;
  if (box.clickedButton() == another) return ForeignFileAnswer::kChooseAnother;
  return ForeignFileAnswer::kCancel;
}

}  // namespace quillop::platform

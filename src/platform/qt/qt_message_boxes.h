#pragma once
// Message boxes on QMessageBox. Texts and captions are bytes, decoded for display; a CR is
// shown as a line break; texts are always plain, never rich text. Every box and dialog belongs
// to one of the program's windows (QtApplicationObject::BoxOwner) and is modal to it alone, so
// the desktop keeps it with the program while the tray icon and its menu still answer.

#include <QString>
#include <string>

#include "platform/message_boxes.h"

class QDialog;
class QWidget;

namespace quillop::platform {

class QtApplicationObject;

// The text of a box: bytes decoded, CR LF and lone CR turned into line breaks.
QString BoxText(const std::string& bytes);

// Runs a box or dialog, made with its owner as parent (or none), until it is closed. It is
// modal to its owner's window only: a parentless box blocks nothing, and no box blocks the
// tray icon or its menu. Once it is closed, its owner's window is the active one again, the
// focus where it was.
int RunModal(QDialog& dialog);

// The error box: error icon, one OK button; owner may be null.
void ShowErrorBox(const std::string& caption, const std::string& text, QWidget* owner);

class QtMessageBoxes final : public MessageBoxes {
 public:
  // The application's title is the caption of every box but the confirmation box; its
  // BoxOwner owns each box.
  explicit QtMessageBoxes(const QtApplicationObject& app) : app_(app) {}

  void Beep() override;
  void InformationBox(const QString& text) override;
  bool ConfirmationBox(const QString& question) override;
  SaveAnswer SaveQuestionBox(const QString& question) override;
  ForeignFileAnswer ForeignFileBox(const QString& question) override;

 private:
  const QtApplicationObject& app_;
};

}  // namespace quillop::platform

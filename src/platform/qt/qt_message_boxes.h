#pragma once
// Message boxes on QMessageBox. Texts and captions are bytes, decoded for display; a CR is
// shown as a line break; texts are always plain, never rich text.

#include <QString>
#include <string>

#include "platform/application.h"
#include "platform/message_boxes.h"

namespace quillop::platform {

// The text of a box: bytes decoded, CR LF and lone CR turned into line breaks.
QString BoxText(const std::string& bytes);

// The error box: error icon, one OK button.
void ShowErrorBox(const std::string& caption, const std::string& text);

class QtMessageBoxes final : public MessageBoxes {
 public:
  // The application's title is the caption of every box but the confirmation box.
  explicit QtMessageBoxes(const Application& app) : app_(app) {}

  void MessageBeep(std::uint32_t type) override;
  void InformationBox(const std::string& text) override;
  bool ConfirmationBox(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ErrorBox(const std::string& text) override;

 private:
  const Application& app_;
};

}  // namespace quillop::platform

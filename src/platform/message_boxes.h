#pragma once
// Message boxes and the beep. Texts are plain text; a CR in a text is shown as a line break.

#include <QString>

namespace quillop::platform {

// The answer to a question about text that is not saved yet.
enum class SaveAnswer { kSave, kDiscard, kCancel };

// The answer to the question about a destination that holds the user's own text.
enum class ForeignFileAnswer { kUseAsTemplate, kReplace, kChooseAnother, kCancel };

class MessageBoxes {
 public:
  MessageBoxes() = default;
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  virtual ~MessageBoxes() = default;

  virtual void Beep() = 0;
  // The plain message box: one OK button, no icon, the application title as caption.
  virtual void InformationBox(const QString& text) = 0;
  // Caption "Confirm", question icon, "&Yes" (default) and "&No" (Escape); true for Yes.
  virtual bool ConfirmationBox(const QString& question) = 0;
  // Before unsaved text would be lost. Caption "Confirm", question icon, "&Yes" (default,
  // save), "&No" (discard) and "&Cancel" (Escape, and a box closed or ended by a quit request).
  virtual SaveAnswer SaveQuestionBox(const QString& question) = 0;
  // Before a file of the user's becomes the destination. Caption "Confirm", question icon,
  // "Use as &template" (default), "&Replace", "Choose &another file" and "&Cancel" (Escape,
  // and a box closed or ended by a quit request).
  virtual ForeignFileAnswer ForeignFileBox(const QString& question) = 0;
};

}  // namespace quillop::platform

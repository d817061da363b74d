#pragma once
// Open-file, save-file and font dialogs on QFileDialog and QFontDialog (Qt's own widgets, not
// the desktop's, so they behave the same everywhere). Each belongs to the program's window that
// the application object names, and is modal to it alone, as the message boxes are.

#include <QColor>
#include <QFileDialog>
#include <QFont>

#include "platform/dialogs.h"

namespace quillop::platform {

class QtApplicationObject;

// Font records to QFont and back; Height is in pixels at 96 dots per inch. The program's own
// faces are drawn with their stand-ins (font_families.h).
QFont ToQFont(const Font& font);
Font FromQFont(const QFont& font);

class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(const QtApplicationObject& app) : app_(app) {}

  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> OpenFolder(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<Font> ChooseFont(const Font& initial) override;

 private:
  std::optional<std::string> RunFileDialog(const FileDialogRequest& request,
                                           QFileDialog::AcceptMode mode);

  const QtApplicationObject& app_;
};

}  // namespace quillop::platform

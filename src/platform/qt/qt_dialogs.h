#pragma once
// Open-file, save-file and font dialogs on QFileDialog and QFontDialog (Qt's own widgets, not
// the desktop's, so they behave the same everywhere).

#include <QFont>
#include <QString>

#include "platform/dialogs.h"

namespace quillop::platform {

// "Desc|mask|Desc|mask" to Qt's "Desc (mask);;Desc (mask)"; a description that already ends
// with its patterns in brackets is kept as it is.
QString QtNameFilters(const std::string& filter);

// Font records to QFont and back; Height is in pixels at 96 dots per inch.
QFont ToQFont(const Font& font);
Font FromQFont(const QFont& font, const Font& base);

class QtDialogs final : public Dialogs {
 public:
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<Font> ChooseFont(const Font& initial) override;
};

}  // namespace quillop::platform

#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/text_codec.h"

namespace quillop::platform {

void QtShell::OpenUrl(const std::string& url) {
  // Decoded first: a Windows-1252 byte read as UTF-8 would become U+FFFD in the URL.
  const QUrl target(DecodeBytes(url), QUrl::TolerantMode);
  if (target.isValid()) QDesktopServices::openUrl(target);
}

}  // namespace quillop::platform

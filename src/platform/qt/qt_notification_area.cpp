#include "platform/qt/qt_notification_area.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cstring>

#include "platform/qt/text_codec.h"

namespace quillop::platform {
namespace {

// The shell shows an empty slot for an icon record without a picture; a transparent picture
// does the same here (Qt refuses to show a tray icon without one).
QIcon PictureOf(IconHandle handle) {
  if (handle != 0) return *reinterpret_cast<const QIcon*>(handle);
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// The tip up to its NUL, never past the end of the field.
QString TipOf(const NotifyIconData& data) {
  const char* tip = data.szTip.data();
  const auto length = static_cast<std::size_t>(std::find(tip, tip + data.szTip.size(), '\0') - tip);
  return DecodeBytes(std::string_view(tip, length));
}

std::intptr_t MouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return WM_LBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
      return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
      return WM_RBUTTONUP;
    default:
      return 0;
  }
}

}  // namespace

QtNotificationArea::QtNotificationArea(MessageWindows& windows) : windows_(windows) {}

QtNotificationArea::~QtNotificationArea() = default;

bool QtNotificationArea::ShellNotifyIcon(NotifyOp op, const NotifyIconData& data) {
  const Key key{data.hWnd, data.uID};
  const auto it = icons_.find(key);
  switch (op) {
    case NotifyOp::Add: {
      if (it != icons_.end()) return false;
      Entry& entry = icons_[key];
      entry.icon = std::make_unique<QSystemTrayIcon>();
      QObject::connect(
          entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
          [this, key](QSystemTrayIcon::ActivationReason reason) { Activated(key, reason); });
      if ((data.uFlags & NIF_ICON) == 0) entry.icon->setIcon(PictureOf(0));
      Apply(entry, data);
      entry.icon->show();
      return true;
    }
    case NotifyOp::Modify:
      if (it == icons_.end()) return false;
      Apply(it->second, data);
      return true;
    case NotifyOp::Delete:
      if (it == icons_.end()) return false;
      it->second.icon->hide();
      icons_.erase(it);
      return true;
  }
  return false;
}

QSystemTrayIcon* QtNotificationArea::Find(WindowHandle window, std::uint32_t id) const {
  const auto it = icons_.find({window, id});
  return it == icons_.end() ? nullptr : it->second.icon.get();
}

void QtNotificationArea::Apply(Entry& entry, const NotifyIconData& data) {
  if (data.uFlags & NIF_MESSAGE) entry.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) entry.icon->setIcon(PictureOf(data.hIcon));
  if (data.uFlags & NIF_TIP) entry.icon->setToolTip(TipOf(data));
}

void QtNotificationArea::Activated(Key key, QSystemTrayIcon::ActivationReason reason) {
  const auto it = icons_.find(key);
  const std::intptr_t mouse = MouseMessage(reason);
  // Without NIF_MESSAGE the shell sends nothing.
  if (it == icons_.end() || mouse == 0 || it->second.callbackMessage == 0) return;
  windows_.PostMessage(key.first, it->second.callbackMessage, key.second, mouse);
}

}  // namespace quillop::platform

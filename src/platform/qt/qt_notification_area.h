#pragma once
// The notification area on Qt: one QSystemTrayIcon per (hWnd, uID). No context menu is set,
// so a right click arrives as activated(Context); each activation is posted to hWnd as the
// icon's callback message.

#include <QSystemTrayIcon>
#include <map>
#include <memory>
#include <utility>

#include "platform/message_windows.h"
#include "platform/notification_area.h"

namespace quillop::platform {

class QtNotificationArea final : public NotificationArea {
 public:
  explicit QtNotificationArea(MessageWindows& windows);
  ~QtNotificationArea() override;

  bool ShellNotifyIcon(NotifyOp op, const NotifyIconData& data) override;

  // The icon for (window, id), or null when there is none.
  QSystemTrayIcon* Find(WindowHandle window, std::uint32_t id) const;

 private:
  struct Entry {
    std::unique_ptr<QSystemTrayIcon> icon;
    std::uint32_t callbackMessage = 0;
  };
  using Key = std::pair<WindowHandle, std::uint32_t>;

  void Apply(Entry& entry, const NotifyIconData& data);
  void Activated(Key key, QSystemTrayIcon::ActivationReason reason);

  MessageWindows& windows_;
  std::map<Key, Entry> icons_;
};

}  // namespace quillop::platform

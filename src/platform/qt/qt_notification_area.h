#pragma once
// The notification area on QSystemTrayIcon. On an XEmbed tray a double click arrives as
// Trigger then DoubleClick, and a right click as Context because no context menu is set
// there; the menu given is kept for trays that draw menus themselves.

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/notification_area.h"

namespace quillop::platform {

class QtNotificationArea final : public NotificationArea {
  Q_OBJECT

 public:
  QtNotificationArea();
  ~QtNotificationArea() override;

  void Show(const QIcon& picture, const std::string& tip) override;
  void Hide() override;
  void SetMenu(QMenu* menu) override;

  // The icon while it is shown, else null.
  QSystemTrayIcon* Icon() const { return icon_.get(); }
  QMenu* Menu() const { return menu_; }

 private:
  void Report(QSystemTrayIcon::ActivationReason reason);

  std::unique_ptr<QSystemTrayIcon> icon_;
  QPointer<QMenu> menu_;
};

}  // namespace quillop::platform

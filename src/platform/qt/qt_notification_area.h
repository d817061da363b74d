#pragma once
// The notification area on QSystemTrayIcon. Qt picks the kind of tray once, when the icon is
// made: a StatusNotifierItem when a watcher with a host runs on the session bus, else XEmbed.
// On XEmbed a double click arrives as Trigger then DoubleClick, and a right click as Context
// because no context menu is set there; on a StatusNotifierItem the menu is published for the
// host to draw and the host's Activate arrives as Trigger. The icon is made again when a
// watcher or a host appears, so it reaches a tray that starts late or restarts (XEmbed
// re-docks by itself). Qt decides once per program whether a watcher is there, so with no tray
// at all the first icon waits until a tray appears: of either kind on X, a host on Wayland.

#include <QDBusServiceWatcher>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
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
  Host CurrentHost() const override;

  // The icon while it is shown, else null.
  QSystemTrayIcon* Icon() const { return icon_.get(); }
  QMenu* Menu() const { return menu_; }

 private slots:
  // A watcher came (back): it knows no items, so the icon is made again once it answers.
  void OnWatcherAppeared();
  // A host registered with the watcher: the first icon is made, or a lost item made again.
  void OnHostRegistered();

 private:
  void MakeIcon();
  // Drops the icon and makes it anew, so Qt chooses the kind of tray again.
  void RemakeIcon();
  // Makes the first icon once a tray of either kind runs, else looks again later.
  void MakeIconWhenATrayRuns();
  // One later look for a tray: on X while there was none, anywhere while a new watcher has
  // not yet answered.
  void LookForTray();
  void Report(QSystemTrayIcon::ActivationReason reason);
  // The tip as the kind of tray shows it as plain text.
  QString ShownTip() const;

  std::unique_ptr<QSystemTrayIcon> icon_;
  QIcon picture_;
  QString tip_;  // plain text, on one line
  QPointer<QMenu> menu_;
  bool shown_ = false;
  QTimer trayLookout_;
  bool registeredAsItem_ = false;  // the shown icon is a StatusNotifierItem
  bool hostQuestionPending_ = false;
  bool remake_ = false;  // a new watcher came: the shown icon is to be made again
  QDBusServiceWatcher watcher_;
};

}  // namespace quillop::platform

#pragma once
// The Qt realisation of every platform group, bundled. Construct after the QtApplication:
//   QtApplication app(argc, argv);
//   QtPlatform qt(app);
//   ... create the windows with qt.Get() ...
//   return app.exec();

#include <functional>
#include <memory>

#include "engine/clock.h"
#include "platform/platform.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_application_object.h"
#include "platform/qt/qt_cursor_table.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_notification_area.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_timers.h"

namespace quillop::platform {

class QtPlatform {
 public:
  // Makes the windows group for the application window, once it exists and before it has a
  // title; without one, no copy of the program is ever found.
  using WindowsFactory = std::function<std::unique_ptr<Windows>(WId applicationWindow)>;

  explicit QtPlatform(QtApplication& app, const WindowsFactory& makeWindows = {});
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  Platform& Get() { return platform_; }
  QtApplicationObject& App() { return appObject_; }
  QtNotificationArea& Tray() { return notificationArea_; }

 private:
  QtApplication& app_;
  QtApplicationObject appObject_;
  QtNotificationArea notificationArea_;
  QtTimerFactory timers_;
  QtMessageBoxes boxes_;
  QtDialogs dialogs_;
  QtShell shell_;
  std::unique_ptr<Windows> windows_;
  QtCursorTable cursors_;
  SystemClock clock_;
  Platform platform_;
};

}  // namespace quillop::platform

#pragma once
// The Qt realisation of every platform group, bundled. Construct after the QtApplication:
//   QtApplication app(argc, argv);
//   QtPlatform qt(app);
//   ... create the windows with qt.Get() ...
//   return app.exec();

#include <memory>

#include "engine/clock.h"
#include "platform/platform.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_application_object.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_notification_area.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_timers.h"

namespace quillop::platform {

class QtPlatform {
 public:
  // copies: the running copies of the program; without them, no copy is ever found.
  explicit QtPlatform(QtApplication& app, std::unique_ptr<Copies> copies = nullptr);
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
  std::unique_ptr<Copies> copies_;
  SystemClock clock_;
  Platform platform_;
};

}  // namespace quillop::platform

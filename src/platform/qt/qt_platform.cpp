#include "platform/qt/qt_platform.h"

#include "platform/qt/no_copies.h"

namespace quillop::platform {

QtPlatform::QtPlatform(QtApplication& app, const WindowsFactory& makeWindows)
    : app_(app),
      appObject_(app),
      timers_(appObject_),
      boxes_(appObject_),
      dialogs_(appObject_),
      windows_(makeWindows ? makeWindows(appObject_.WindowId()) : std::make_unique<NoCopies>()),
      platform_{appObject_, notificationArea_, timers_,  boxes_, dialogs_,
                shell_,     *windows_,         cursors_, clock_} {
  app_.SetErrorHandler([this](const std::exception& error) { appObject_.HandleException(error); });
}

QtPlatform::~QtPlatform() { app_.SetErrorHandler({}); }

}  // namespace quillop::platform

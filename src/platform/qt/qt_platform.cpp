#include "platform/qt/qt_platform.h"

#include "platform/qt/null_windows.h"

namespace quillop::platform {

QtPlatform::QtPlatform(QtApplication& app, std::unique_ptr<Windows> windows,
                       QtApplicationObject::WindowPreparer prepareApplicationWindow)
    : app_(app),
      appObject_(app, std::move(prepareApplicationWindow)),
      messageWindows_(appObject_),
      notificationArea_(messageWindows_),
      timers_(appObject_),
      boxes_(appObject_),
      windows_(windows ? std::move(windows) : std::make_unique<NullWindows>()),
      platform_{appObject_, messageWindows_, notificationArea_, timers_,  boxes_,
                dialogs_,   shell_,          *windows_,         cursors_, clock_} {
  app_.SetErrorHandler([this](const std::exception& error) { appObject_.HandleException(error); });
}

QtPlatform::~QtPlatform() { app_.SetErrorHandler({}); }

}  // namespace quillop::platform

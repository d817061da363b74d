/*
 * Wires the Qt services into one bundle and routes the application's errors to the application
 * object for as long as the bundle lives.
 */
#include "platform/qt/qt_platform.h"

#include "platform/qt/local_copies.h"

namespace quillop::platform {

QtPlatform::QtPlatform(QtApplication& app, std::unique_ptr<Copies> copies)
    : app_(app),
      appObject_(app),
      boxes_(appObject_),
      dialogs_(appObject_),
      copies_(copies ? std::move(copies) : std::make_unique<LocalCopies>(std::nullopt, nullptr)),
      platform_{appObject_, notificationArea_, timers_, boxes_, dialogs_,
                shell_,     *copies_,          clock_} {
  app_.SetErrorHandler([this](const std::exception& error) { appObject_.HandleException(error); });
}

// The handler captures this, so it is cleared before the members it reaches are destroyed.
QtPlatform::~QtPlatform() { app_.SetErrorHandler({}); }

}  // namespace quillop::platform

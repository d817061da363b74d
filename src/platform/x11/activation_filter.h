#pragma once
// The receiving side of the activation message that X11Windows sends to another copy's window:
// a native event filter that hands the message to the program, which then shows, restores and
// raises its own windows. A window manager may refuse to let one program activate another's
// window; the owner itself can always do it.

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

#include "platform/x11/activation_message.h"

namespace quillop::platform {

// Install on the application (QCoreApplication::installNativeEventFilter) once it runs on xcb;
// keep it alive while installed.
class ActivationFilter final : public QAbstractNativeEventFilter {
 public:
  explicit ActivationFilter(std::function<void()> onActivate);
  ActivationFilter(const ActivationFilter&) = delete;
  ActivationFilter& operator=(const ActivationFilter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t atom_ = 0;
  std::function<void()> onActivate_;
};

}  // namespace quillop::platform

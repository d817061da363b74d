/*
 * Gives each handle a receiver object that runs its procedure when a posted message is delivered.
 * PostMessage only queues; the procedure runs later, from an event loop, through Dispatch.
 * Deallocation takes the handle out of the map first, then releases the receiver, which may have
 * to outlive a running call of its procedure.
 */
#include "platform/qt/qt_message_windows.h"

#include <QCoreApplication>
#include <QEvent>

namespace quillop::platform {
namespace {

// Private to the receivers below, so no other event can carry this type to them.
constexpr auto kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 0x401);

class PostedMessage final : public QEvent {
 public:
  explicit PostedMessage(const WindowMessage& message)
      : QEvent(kPostedMessage), message_(message) {}
  WindowMessage& Message() { return message_; }

 private:
  WindowMessage message_;
};

}  // namespace

class QtMessageWindows::Receiver final : public QObject {
 public:
  Receiver(Application& app, Procedure procedure) : app_(app), procedure_(std::move(procedure)) {}

  // A receiver released from within its own procedure is deleted once that call returns.
  void Release() {
    // Messages still queued are dropped, so the procedure gets none after the release.
    QCoreApplication::removePostedEvents(this, kPostedMessage);
    released_ = true;
    if (dispatching_ == 0) delete this;
  }

  bool event(QEvent* event) override {
    if (event->type() != kPostedMessage) return QObject::event(event);
    // A count, since the procedure may run an event loop that delivers here again: released at
    // depth 2, the receiver stays until the outer call brings the count to 0.
    ++dispatching_;
    WindowMessage& message = static_cast<PostedMessage*>(event)->Message();
    Dispatch(app_, [&] { procedure_(message); });
    --dispatching_;
    // Not a plain delete: Qt is still delivering an event to this object.
    if (released_ && dispatching_ == 0) deleteLater();
    return true;
  }

 private:
  Application& app_;
  Procedure procedure_;
  int dispatching_ = 0;
  bool released_ = false;
};

QtMessageWindows::QtMessageWindows(Application& app) : app_(app) {}

QtMessageWindows::~QtMessageWindows() {
  for (auto& [handle, receiver] : windows_) receiver->Release();
}

WindowHandle QtMessageWindows::AllocateHWnd(Procedure procedure) {
  // Handles are not reused, so a stale one finds no newer window.
  const WindowHandle handle = next_++;
  windows_[handle] = new Receiver(app_, std::move(procedure));
  return handle;
}

void QtMessageWindows::DeallocateHWnd(WindowHandle window) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  Receiver* receiver = it->second;
  windows_.erase(it);
  receiver->Release();
}

bool QtMessageWindows::PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  // The event queue owns the event from here on.
  QCoreApplication::postEvent(it->second, new PostedMessage({msg, wParam, lParam, 0}));
  return true;
}

std::intptr_t QtMessageWindows::DefWindowProc(WindowHandle, std::uint32_t, std::uintptr_t,
                                              std::intptr_t) {
  return 0;
}

}  // namespace quillop::platform

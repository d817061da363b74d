#include "platform/x11/activation_filter.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <utility>

#include "platform/x11/qt_connection.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

ActivationFilter::ActivationFilter(std::function<void()> onActivate)
    : onActivate_(std::move(onActivate)) {
  // Atoms are the server's: any connection can name ours; a connection of our own serves
  // before Qt runs on xcb.
  if (xcb_connection_t* qt = xcb::QtConnection()) {
    atom_ = xcb::InternAtoms(qt, {kActivateMessageName})[0];
  } else if (xcb::Connection own; own.Ok()) {
    atom_ = xcb::InternAtoms(own.get(), {kActivateMessageName})[0];
  }
}

bool ActivationFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
  if (atom_ == XCB_ATOM_NONE || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
  if (client->type != atom_) return false;
  if (onActivate_) onActivate_();
  return true;
}

}  // namespace quillop::platform

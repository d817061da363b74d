/*
 * Wraps raw xcb calls so that the connection, replies and errors are released by their owners. A
 * Connection looks up its root window once, on opening. InternAtoms and ReadProperty take any
 * connection, Qt's as well, and wait for the server's answer. ReadProperty yields raw bytes, which
 * Cardinals turns into 32-bit items.
 */
#include "platform/x11/xcb_connection.h"

#include <cstring>

namespace quillop::platform::xcb {

Connection::Connection(const char* displayName) {
  int screenNumber = 0;
  connection_ = xcb_connect(displayName, &screenNumber);
  if (xcb_connection_has_error(connection_) != 0) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // The display name carries the screen, as in ":0.1" for screen 1. If the list ends first, root_
  // stays XCB_WINDOW_NONE and Ok() is false.
  for (int i = 0; it.rem > 0 && i < screenNumber; ++i) xcb_screen_next(&it);
  if (it.rem > 0) root_ = it.data->root;
}

Connection::~Connection() {
  // xcb_connect always returns an object to release, even one in an error state.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool Connection::Ok() const {
  return xcb_connection_has_error(connection_) == 0 && root_ != XCB_WINDOW_NONE;
}

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection,
                                    const std::vector<std::string_view>& names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(names.size());
  for (std::string_view name : names) {
    cookies.push_back(
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()));
  }
  std::vector<xcb_atom_t> atoms;
  atoms.reserve(names.size());
  for (auto cookie : cookies) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    // A failed name keeps its slot, because callers match atoms to names by index.
    atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
  }
  return atoms;
}

std::optional<Property> ReadProperty(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, std::uint32_t maxBytes) {
  if (property == XCB_ATOM_NONE) return std::nullopt;
  // The length is counted in 32-bit units.
  const std::uint32_t units = maxBytes / 4 + 1;
  auto cookie =
      xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units);
  // Another client's window can vanish at any moment; an error then comes instead of a reply, and
  // it needs an owner too.
  xcb_generic_error_t* rawError = nullptr;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &rawError));
  Reply<xcb_generic_error_t> error(rawError);
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;

  Property result;
  result.type = reply->type;
  result.format = reply->format;
  const int length = xcb_get_property_value_length(reply.get());
  const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
  std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
  // The request was rounded up to whole units: for 255 bytes it asks for 64 units, or 256 bytes,
  // and the surplus is cut here.
  if (n > maxBytes) n = maxBytes;
  result.bytes.assign(value, n);
  return result;
}

std::vector<std::uint32_t> Cardinals(const Property& property) {
  std::vector<std::uint32_t> items;
  if (property.format != 32) return items;
  // A property cut short may end inside an item; the division drops that rest, so 10 bytes give 2
  // items.
  items.resize(property.bytes.size() / 4);
  if (!items.empty()) std::memcpy(items.data(), property.bytes.data(), items.size() * 4);
  return items;
}

}  // namespace quillop::platform::xcb

#pragma once
// RAII over xcb: a connection of our own, replies, and the few property reads the window
// group needs.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillop::platform::xcb {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// A reply or error that xcb allocated for us.
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Our own connection to an X display; the display named, or $DISPLAY for nullptr.
class Connection {
 public:
  explicit Connection(const char* displayName = nullptr);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // False when the display could not be reached or the connection broke since.
  bool Ok() const;
  xcb_connection_t* get() const { return connection_; }
  xcb_window_t Root() const { return root_; }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};

// Interns every name with one round trip for all; an atom that failed is XCB_ATOM_NONE.
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection,
                                    const std::vector<std::string_view>& names);

struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  std::uint8_t format = 0;
  std::string bytes;  // at most the bytes asked for
};

// The window's property, its first maxBytes bytes at most; nothing when the window has no
// such property or does not exist.
std::optional<Property> ReadProperty(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, std::uint32_t maxBytes);

// 32-bit items of a property of format 32.
std::vector<std::uint32_t> Cardinals(const Property& property);

}  // namespace quillop::platform::xcb

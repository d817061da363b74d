#include "platform/x11/x11_windows.h"

#include <algorithm>
#include <vector>

#include "platform/x11/activation_message.h"
#include "platform/x11/qt_connection.h"

namespace quillop::platform {

namespace {

constexpr std::uint32_t kIconicState = 3;  // ICCCM WM_STATE
constexpr std::uint32_t kSourcePager = 2;  // _NET_ACTIVE_WINDOW source indication
// WM_CLASS holds two short names; anything longer than this is cut.
constexpr std::uint32_t kMaxClassBytes = 4096;

// Copies text up to its first NUL, at most size - 1 bytes, and a NUL.
int CopyOut(std::string_view text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  text = text.substr(0, text.find('\0'));
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

xcb_window_t ToWindow(WindowHandle window) { return static_cast<xcb_window_t>(window); }

// Requests for our own windows travel on Qt's connection, and Qt sends them when it likes; the
// server handles the clients' requests in no fixed order. One round trip there makes sure it
// has seen them all before we look.
void SyncQt(xcb_connection_t* qt) {
  xcb::Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
}

// Windows that Qt's connection made carry its resource id base.
void SyncQtIfOurs(WindowHandle window) {
  xcb_connection_t* qt = xcb::QtConnection();
  if (qt == nullptr) return;
  const xcb_setup_t* setup = xcb_get_setup(qt);
  if ((window & ~WindowHandle{setup->resource_id_mask}) == setup->resource_id_base) SyncQt(qt);
}

}  // namespace

X11Windows::X11Windows(const char* displayName) : connection_(displayName) {
  if (!connection_.Ok()) return;
  const auto atoms = xcb::InternAtoms(
      connection_.get(), {"WM_STATE", "_NET_WM_NAME", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                          "_NET_ACTIVE_WINDOW", kActivateMessageName});
  wmState_ = atoms[0];
  netWmName_ = atoms[1];
  netWmState_ = atoms[2];
  netWmStateHidden_ = atoms[3];
  netActiveWindow_ = atoms[4];
  activate_ = atoms[5];
}

void X11Windows::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
  if (!connection_.Ok()) return;
  if (xcb_connection_t* qt = xcb::QtConnection()) SyncQt(qt);
  xcb_connection_t* c = connection_.get();
  xcb::Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, connection_.Root()), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());

  // Ask for every WM_CLASS at once (no value, only whether it is there), then read the answers.
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    cookies.push_back(
        xcb_get_property(c, 0, children[i], XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
  }
  std::vector<xcb_window_t> windows;
  for (int i = 0; i < count; ++i) {
    xcb_generic_error_t* rawError = nullptr;
    xcb::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, cookies[static_cast<std::size_t>(i)], &rawError));
    xcb::Reply<xcb_generic_error_t> error(rawError);
    if (reply && reply->type != XCB_ATOM_NONE) windows.push_back(children[i]);
  }
  // The tree lists bottom to top; visit the topmost first.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!visit(*it)) break;
  }
}

int X11Windows::GetClassName(WindowHandle window, char* buffer, int size) {
  if (!connection_.Ok()) return CopyOut({}, buffer, size);
  SyncQtIfOurs(window);
  const auto wmClass =
      xcb::ReadProperty(connection_.get(), ToWindow(window), XCB_ATOM_WM_CLASS, kMaxClassBytes);
  if (!wmClass) return CopyOut({}, buffer, size);
  // "instance\0class\0": the class part follows the first NUL.
  const std::size_t nul = wmClass->bytes.find('\0');
  if (nul == std::string::npos) return CopyOut({}, buffer, size);
  return CopyOut(std::string_view(wmClass->bytes).substr(nul + 1), buffer, size);
}

int X11Windows::GetWindowText(WindowHandle window, char* buffer, int size) {
  if (!connection_.Ok() || size <= 0) return CopyOut({}, buffer, size);
  SyncQtIfOurs(window);
  const auto maxBytes = static_cast<std::uint32_t>(size);
  auto name = xcb::ReadProperty(connection_.get(), ToWindow(window), netWmName_, maxBytes);
  if (!name)
    name = xcb::ReadProperty(connection_.get(), ToWindow(window), XCB_ATOM_WM_NAME, maxBytes);
  return CopyOut(name ? std::string_view(name->bytes) : std::string_view(), buffer, size);
}

WindowHandle X11Windows::GetLastActivePopup(WindowHandle window) { return window; }

bool X11Windows::BringWindowToTop(WindowHandle window) {
  if (!connection_.Ok()) return false;
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  auto cookie = xcb_configure_window_checked(connection_.get(), ToWindow(window),
                                             XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb::Reply<xcb_generic_error_t> error(xcb_request_check(connection_.get(), cookie));
  return !error;
}

bool X11Windows::IsIconic(WindowHandle window) {
  if (!connection_.Ok()) return false;
  if (const auto state = xcb::ReadProperty(connection_.get(), ToWindow(window), wmState_, 4)) {
    const auto items = xcb::Cardinals(*state);
    if (!items.empty() && items[0] == kIconicState) return true;
  }
  if (const auto state =
          xcb::ReadProperty(connection_.get(), ToWindow(window), netWmState_, 4 * 64)) {
    const auto items = xcb::Cardinals(*state);
    if (netWmStateHidden_ != XCB_ATOM_NONE &&
        std::find(items.begin(), items.end(), netWmStateHidden_) != items.end()) {
      return true;
    }
  }
  return false;
}

bool X11Windows::ShowWindow(WindowHandle window, int command) {
  switch (command) {
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      return Activate(ToWindow(window), command);
    default:
      return false;
  }
}

bool X11Windows::SetForegroundWindow(WindowHandle window) {
  return Activate(ToWindow(window), kActivateForeground);
}

bool X11Windows::Activate(xcb_window_t window, int command) {
  if (!connection_.Ok() || window == XCB_WINDOW_NONE) return false;
  xcb_connection_t* c = connection_.get();

  // A window manager acts on a pager's request; without one nobody listens on the root.
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = netActiveWindow_;
  request.data.data32[0] = kSourcePager;
  request.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, connection_.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));

  // With no event mask the message goes to the client that created the window.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = activate_;
  message.data.data32[0] = static_cast<std::uint32_t>(command);
  auto cookie = xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                       reinterpret_cast<const char*>(&message));
  xcb::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
  return !error;
}

}  // namespace quillop::platform

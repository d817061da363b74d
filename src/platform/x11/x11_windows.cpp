#include "platform/x11/x11_windows.h"

#include "platform/x11/activation_message.h"
#include "platform/x11/program_identity.h"
#include "platform/x11/qt_connection.h"

namespace quillop::platform {

namespace {

constexpr std::uint32_t kSourcePager = 2;  // _NET_ACTIVE_WINDOW source indication
// WM_CLASS holds two short names; anything longer than this is cut.
constexpr std::uint32_t kMaxClassBytes = 4096;

// One round trip: the server has handled every request sent on the connection before.
void Sync(xcb_connection_t* connection) {
  xcb::Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

X11Windows::X11Windows(WindowId applicationWindow, const char* displayName)
    : connection_(displayName), applicationWindow_(static_cast<xcb_window_t>(applicationWindow)) {
  if (!connection_.Ok()) return;
  const auto atoms = xcb::InternAtoms(connection_.get(),
                                      {"_NET_WM_NAME", "_NET_ACTIVE_WINDOW", kActivateMessageName});
  netWmName_ = atoms[0];
  netActiveWindow_ = atoms[1];
  activate_ = atoms[2];
}

std::vector<ProgramCopy> X11Windows::ProgramCopies() {
  std::vector<ProgramCopy> copies;
  if (!connection_.Ok()) return copies;
  // Requests for our own windows travel on Qt's connection, and Qt sends them when it likes;
  // the server handles the clients' requests in no fixed order.
  if (xcb_connection_t* qt = xcb::QtConnection()) Sync(qt);
  const Names own = NamesOf(applicationWindow_);
  for (const xcb_window_t window : TopLevelWindows()) {
    const Names names = NamesOf(window);
    if (SameProgram({own.className, own.title}, {names.className, names.title})) {
      copies.push_back({window, window == applicationWindow_});
    }
  }
  return copies;
}

void X11Windows::BringForward(WindowId window) {
  const auto target = static_cast<xcb_window_t>(window);
  if (!connection_.Ok() || target == XCB_WINDOW_NONE) return;
  Raise(target);
  Activate(target);
}

std::vector<xcb_window_t> X11Windows::TopLevelWindows() {
  xcb_connection_t* c = connection_.get();
  xcb::Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, connection_.Root()), nullptr));
  if (!tree) return {};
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
  // The tree lists bottom to top; the topmost comes first.
  for (int i = count - 1; i >= 0; --i) {
    xcb_generic_error_t* rawError = nullptr;
    xcb::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, cookies[static_cast<std::size_t>(i)], &rawError));
    xcb::Reply<xcb_generic_error_t> error(rawError);
    if (reply && reply->type != XCB_ATOM_NONE) windows.push_back(children[i]);
  }
  return windows;
}

X11Windows::Names X11Windows::NamesOf(xcb_window_t window) {
  Names names;
  xcb_connection_t* c = connection_.get();
  if (const auto wmClass = xcb::ReadProperty(c, window, XCB_ATOM_WM_CLASS, kMaxClassBytes)) {
    // "instance\0class\0": the class part follows the first NUL.
    const std::size_t nul = wmClass->bytes.find('\0');
    if (nul != std::string::npos) names.className = wmClass->bytes.substr(nul + 1);
  }
  auto title = xcb::ReadProperty(c, window, netWmName_, kComparedBytes);
  if (!title) title = xcb::ReadProperty(c, window, XCB_ATOM_WM_NAME, kComparedBytes);
  if (title) names.title = std::move(title->bytes);
  return names;
}

void X11Windows::Raise(xcb_window_t window) {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_.get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void X11Windows::Activate(xcb_window_t window) {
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
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // The program may end right after: the requests must have reached the server by then.
  Sync(c);
}

}  // namespace quillop::platform

// X11Windows against windows of another client on a private X server.

#include "platform/x11/x11_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/xcb_connection.h"
#include "x11_test_display.h"

namespace quillop::platform {
namespace {

namespace xcb = platform::xcb;

// Properties of a window made by the other client; an unset one stays off the window.
struct Props {
  std::optional<std::string> wmClass = std::string("other\0Other\0", 12);
  std::optional<std::string> netWmName;
  std::optional<std::string> wmName;
  std::vector<std::uint32_t> wmState;   // ICCCM WM_STATE, unset when empty
  std::vector<std::string> netWmState;  // atom names, unset when empty

  Props& Class(std::optional<std::string> v) { return wmClass = std::move(v), *this; }
  Props& NetName(std::string v) { return netWmName = std::move(v), *this; }
  Props& Name(std::string v) { return wmName = std::move(v), *this; }
  Props& State(std::vector<std::uint32_t> v) { return wmState = std::move(v), *this; }
  Props& NetState(std::vector<std::string> v) { return netWmState = std::move(v), *this; }
};

// Another program on the display: makes top-level windows on a connection of its own.
class OtherClient {
 public:
  OtherClient() {
    atoms_ =
        xcb::InternAtoms(c_.get(), {"_NET_WM_NAME", "UTF8_STRING", "WM_STATE", "_NET_WM_STATE"});
  }
  bool Ok() const { return c_.Ok(); }
  xcb_connection_t* get() const { return c_.get(); }
  xcb_window_t Root() const { return c_.Root(); }

  xcb_window_t Make(const Props& props, bool map = false) {
    const xcb_window_t w = xcb_generate_id(c_.get());
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, w, c_.Root(), 10, 10, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (props.wmClass) Set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, *props.wmClass);
    if (props.netWmName) Set(w, atoms_[0], atoms_[1], *props.netWmName);
    if (props.wmName) Set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, *props.wmName);
    if (!props.wmState.empty()) Set32(w, atoms_[2], atoms_[2], props.wmState);
    if (!props.netWmState.empty()) {
      std::vector<std::string_view> names(props.netWmState.begin(), props.netWmState.end());
      const auto state = xcb::InternAtoms(c_.get(), names);
      Set32(w, atoms_[3], XCB_ATOM_ATOM, state);
    }
    if (map) xcb_map_window(c_.get(), w);
    Sync();
    return w;
  }

  // Round trip: everything sent so far has reached the server.
  void Sync() {
    xcb::Reply<xcb_get_input_focus_reply_t> r(
        xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
  }

  // Children of the root, bottom to top.
  std::vector<xcb_window_t> Stack() {
    xcb::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_.get(), xcb_query_tree(c_.get(), c_.Root()), nullptr));
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
  }

 private:
  void Set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& value) {
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
  }
  void Set32(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
             const std::vector<std::uint32_t>& items) {
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, property, type, 32,
                        static_cast<std::uint32_t>(items.size()), items.data());
  }

  xcb::Connection c_;
  std::vector<xcb_atom_t> atoms_;
};

// A window id that no client has made.
constexpr WindowHandle kNoWindow = 0x3fffff0;

class X11WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(other_.Ok());
    ASSERT_TRUE(windows_.Connected());
  }

  std::vector<WindowHandle> Enumerated() {
    std::vector<WindowHandle> seen;
    windows_.EnumWindows([&](WindowHandle w) {
      seen.push_back(w);
      return true;
    });
    return seen;
  }

  OtherClient other_;
  X11Windows windows_;
};

TEST_F(X11WindowsTest, EnumeratesRootChildrenWithAClassTopmostFirst) {
  const auto hidden = other_.Make(Props());
  const auto noClass = other_.Make(Props().Class(std::nullopt));
  const auto shown = other_.Make(Props(), true);
  const auto lastMade = other_.Make(Props());

  std::vector<WindowHandle> ours;
  for (WindowHandle w : Enumerated()) {
    if (w == hidden || w == noClass || w == shown || w == lastMade) ours.push_back(w);
  }
  EXPECT_EQ(ours, (std::vector<WindowHandle>{lastMade, shown, hidden}));
}

TEST_F(X11WindowsTest, EnumerationStopsWhenAsked) {
  other_.Make(Props());
  other_.Make(Props());
  int visits = 0;
  windows_.EnumWindows([&](WindowHandle) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

TEST_F(X11WindowsTest, ClassNameAndText) {
  const std::string long300(300, 'x');
  struct Case {
    const char* name;
    Props props;
    std::string className;
    std::string text;
  };
  const Case cases[] = {
      {"class part and UTF-8 name",
       Props()
           .Class(std::string("quillop\0TApplication\0", 21))
           .NetName("Quillop \xC3\x9F")
           .Name("Quillop"),
       "TApplication", "Quillop \xC3\x9F"},
      {"class without its final NUL", Props().Class(std::string("i\0Cls", 5)), "Cls", ""},
      {"empty instance", Props().Class(std::string("\0Cls\0", 5)), "Cls", ""},
      {"instance only", Props().Class("lonely"), "", ""},
      {"empty class", Props().Class(std::string("inst\0\0", 6)), "", ""},
      {"legacy name only", Props().Name("Legacy"), "Other", "Legacy"},
      {"name up to its first NUL", Props().NetName(std::string("Quil\0lop", 8)), "Other", "Quil"},
      {"long values cut to 255 bytes",
       Props().Class(std::string("i\0", 2) + long300).NetName(long300), long300.substr(0, 255),
       long300.substr(0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = other_.Make(c.props);
    char buffer[256];
    EXPECT_EQ(windows_.GetClassName(w, buffer, sizeof buffer),
              static_cast<int>(c.className.size()));
    EXPECT_EQ(std::string(buffer), c.className);
    EXPECT_EQ(windows_.GetWindowText(w, buffer, sizeof buffer), static_cast<int>(c.text.size()));
    EXPECT_EQ(std::string(buffer), c.text);
  }
}

TEST_F(X11WindowsTest, CopiesIntoSmallBuffersAndFailsQuietly) {
  const auto w = other_.Make(Props().Class(std::string("i\0Class\0", 8)).NetName("Title"));
  char buffer[8] = "sentinl";
  EXPECT_EQ(windows_.GetClassName(w, buffer, 4), 3);
  EXPECT_STREQ(buffer, "Cla");
  EXPECT_EQ(windows_.GetWindowText(w, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");

  std::memcpy(buffer, "sentinl", 8);
  EXPECT_EQ(windows_.GetWindowText(w, buffer, 0), 0);
  EXPECT_STREQ(buffer, "sentinl");

  EXPECT_EQ(windows_.GetClassName(kNoWindow, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  std::memcpy(buffer, "sentinl", 8);
  EXPECT_EQ(windows_.GetWindowText(kNoWindow, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(X11WindowsTest, Iconic) {
  struct Case {
    const char* name;
    Props props;
    bool iconic;
  };
  const Case cases[] = {
      {"no state", Props(), false},
      {"normal state", Props().State({1, 0}), false},
      {"iconic state", Props().State({3, 0}), true},
      {"hidden", Props().NetState({"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN"}), true},
      {"other states only", Props().NetState({"_NET_WM_STATE_ABOVE"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows_.IsIconic(other_.Make(c.props)), c.iconic);
  }
  EXPECT_FALSE(windows_.IsIconic(kNoWindow));
}

TEST_F(X11WindowsTest, BringsWindowToTop) {
  const auto lower = other_.Make(Props(), true);
  const auto upper = other_.Make(Props(), true);
  auto position = [&](xcb_window_t w) {
    const auto stack = other_.Stack();
    return std::find(stack.begin(), stack.end(), w) - stack.begin();
  };
  ASSERT_LT(position(lower), position(upper));

  EXPECT_TRUE(windows_.BringWindowToTop(lower));
  EXPECT_GT(position(lower), position(upper));
  EXPECT_FALSE(windows_.BringWindowToTop(kNoWindow));
}

TEST_F(X11WindowsTest, ActivationOfAMissingWindowFails) {
  EXPECT_FALSE(windows_.SetForegroundWindow(kNoWindow));
  EXPECT_FALSE(windows_.ShowWindow(kNoWindow, SW_RESTORE));
}

TEST(X11WindowsNoDisplay, FailsQuietly) {
  X11Windows windows(":9999");
  EXPECT_FALSE(windows.Connected());
  int visits = 0;
  windows.EnumWindows([&](WindowHandle) { return ++visits, true; });
  EXPECT_EQ(visits, 0);
  char buffer[4] = "abc";
  EXPECT_EQ(windows.GetClassName(1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(windows.SetForegroundWindow(1));
  EXPECT_FALSE(windows.BringWindowToTop(1));
}

}  // namespace
}  // namespace quillop::platform

// X11Windows against windows of another client on a private X server.

#include "platform/x11/x11_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // The length 12 counts both NULs: 5 + 1 + 5 + 1. Without it the string would end at the first
  // NUL and lose the class part.
  std::optional<std::string> wmClass = std::string("other\0Other\0", 12);
  std::optional<std::string> netWmName;
  std::optional<std::string> wmName;
  std::vector<std::uint32_t> wmState;   // ICCCM WM_STATE, unset when empty
  std::vector<std::string> netWmState;  // atom names, unset when empty

  // The setters return the object itself, so calls can be chained. On a temporary Props() the
  // result must be copied or used within the same expression, as the tests do.
  Props& Class(std::optional<std::string> v) { return wmClass = std::move(v), *this; }
  Props& NetName(std::string v) { return netWmName = std::move(v), *this; }
  Props& Name(std::string v) { return wmName = std::move(v), *this; }
  Props& State(std::vector<std::uint32_t> v) { return wmState = std::move(v), *this; }
  Props& NetState(std::vector<std::string> v) { return netWmState = std::move(v), *this; }
};

// Another program on the display: makes top-level windows on a connection of its own.
class OtherClient {
 public:
  // Later code picks these by position: 0 is the title property, 1 its type, 2 WM_STATE and 3
  // _NET_WM_STATE.
  OtherClient() {
    atoms_ =
        xcb::InternAtoms(c_.get(), {"_NET_WM_NAME", "UTF8_STRING", "WM_STATE", "_NET_WM_STATE"});
  }
  bool Ok() const { return c_.Ok(); }
  xcb_connection_t* get() const { return c_.get(); }
  xcb_window_t Root() const { return c_.Root(); }

  // Makes the window with its properties already set before any mapping, and returns once the
  // server has handled it all. The window stays unmapped unless map is true.
  xcb_window_t Make(const Props& props, bool map = false) {
    const xcb_window_t w = xcb_generate_id(c_.get());
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, w, c_.Root(), 10, 10, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (props.wmClass) Set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, *props.wmClass);
    if (props.netWmName) Set(w, atoms_[0], atoms_[1], *props.netWmName);
    if (props.wmName) Set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, *props.wmName);
    if (!props.wmState.empty()) Set32(w, atoms_[2], atoms_[2], props.wmState);
    if (!props.netWmState.empty()) {
      // These views point into props, which outlives the call.
      std::vector<std::string_view> names(props.netWmState.begin(), props.netWmState.end());
      const auto state = xcb::InternAtoms(c_.get(), names);
      Set32(w, atoms_[3], XCB_ATOM_ATOM, state);
    }
    if (map) xcb_map_window(c_.get(), w);
    // X11Windows reads over a different connection, and the server promises no order between
    // connections. Without this wait it could look before the window or its properties exist.
    Sync();
    return w;
  }

  // Round trip: everything sent so far has reached the server.
  void Sync() {
    // The server handles one client's requests in order, so the reply to this cheap query shows
    // that the earlier ones are done. The answer itself is not used.
    xcb::Reply<xcb_get_input_focus_reply_t> r(
        xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
  }

  // Children of the root, bottom to top.
  std::vector<xcb_window_t> Stack() {
    xcb::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_.get(), xcb_query_tree(c_.get(), c_.Root()), nullptr));
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // The children lie inside the reply, so they are copied out before it is freed.
    return {children, children + xcb_query_tree_children_length(tree.get())};
  }

 private:
  void Set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& value) {
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
  }
  void Set32(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
             const std::vector<std::uint32_t>& items) {
    // With format 32 the length counts items, not bytes; Set passes format 8, where the two are
    // the same.
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, property, type, 32,
                        static_cast<std::uint32_t>(items.size()), items.data());
  }

  xcb::Connection c_;
  std::vector<xcb_atom_t> atoms_;
};

// A window id that no client has made.
constexpr WindowId kNoWindow = 0x3fffff0;

// 21 bytes: "quillop" and "TApplication" (7 + 12), each followed by a NUL.
const std::string kAppClass("quillop\0TApplication\0", 21);

// Each test plays both sides: other_ makes windows as a separate program would, and an X11Windows
// on its own connection must find or raise them.
class X11WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(other_.Ok()); }

  // The copies that the program whose application window is own finds, limited to those
  // among the given windows (earlier tests leave windows of their own on the display).
  std::vector<ProgramCopy> CopiesAmong(xcb_window_t own, const std::vector<xcb_window_t>& made) {
    X11Windows windows(own);
    EXPECT_TRUE(windows.Connected());
    std::vector<ProgramCopy> copies;
    // The order found is kept, so callers can check stacking order as well as membership.
    for (const ProgramCopy& copy : windows.ProgramCopies()) {
      if (std::find(made.begin(), made.end(), copy.window) != made.end()) copies.push_back(copy);
    }
    return copies;
  }

  OtherClient other_;
};

// A new window is placed above its siblings, so the expected list is the order of creation
// reversed: lastMade, shown, hidden, own. The windows without the class or with another one drop
// out, and being mapped makes no difference. The flag is true just for the application's own
// window.
TEST_F(X11WindowsTest, CopiesAreRootChildrenWithTheClassAndTitleTopmostFirst) {
  const Props copy = Props().Class(kAppClass).NetName("Copies test");
  const auto own = other_.Make(copy);
  const auto hidden = other_.Make(copy);
  const auto noClass = other_.Make(Props(copy).Class(std::nullopt));
  const auto shown = other_.Make(copy, true);
  const auto otherClass = other_.Make(Props(copy).Class(std::string("q\0Other\0", 8)));
  const auto lastMade = other_.Make(copy);

  EXPECT_EQ(
      CopiesAmong(own, {own, hidden, noClass, shown, otherClass, lastMade}),
      (std::vector<ProgramCopy>{{lastMade, false}, {shown, false}, {hidden, false}, {own, true}}));
}

// Each case makes an own window and another one, then checks separately whether each is listed.
// The own window has to pass the same comparison, so an unusable title or class removes it too.
TEST_F(X11WindowsTest, ClassNameAndTitleAsCopiesAreComparedOnThem) {
  // Longer than the 255 bytes that are compared, so a difference can be placed behind the cut.
  const std::string long300(300, 'x');
  const std::string ss = "Quillop \xC3\x9F";
  struct Case {
    const char* name;
    Props own;
    Props other;
    bool ownListed;
    bool otherListed;
  };
  // For the cut, 255 x's and "bbb" match 300 x's, because the first 255 bytes agree; 254 x's do
  // not, because that title ends one byte early. "TApplication" without a NUL has no class part
  // and so matches nothing. Where one window has a UTF-8 title and the other just a legacy one,
  // the equal legacy titles do not count.
  const Case cases[] = {
      {"same class part and UTF-8 title", Props().Class(kAppClass).NetName(ss),
       Props().Class(std::string("other\0TApplication\0", 19)).NetName(ss).Name("Quillop"), true,
       true},
      {"class without its final NUL", Props().Class(kAppClass).NetName(ss),
       Props().Class(std::string("i\0TApplication", 14)).NetName(ss), true, true},
      {"instance only", Props().Class(kAppClass).NetName(ss),
       Props().Class("TApplication").NetName(ss), true, false},
      {"class compared exactly", Props().Class(kAppClass).NetName(ss),
       Props().Class(std::string("q\0tapplication\0", 15)).NetName(ss), true, false},
      {"legacy title when there is no UTF-8 one", Props().Class(kAppClass).Name("Legacy"),
       Props().Class(kAppClass).Name("Legacy"), true, true},
      {"UTF-8 title first", Props().Class(kAppClass).NetName(ss).Name("Legacy"),
       Props().Class(kAppClass).Name("Legacy"), true, false},
      {"title up to its first NUL", Props().Class(kAppClass).NetName("Quil"),
       Props().Class(kAppClass).NetName(std::string("Quil\0lop", 8)), true, true},
      {"title compared exactly", Props().Class(kAppClass).NetName("Quillop"),
       Props().Class(kAppClass).NetName("Quillop "), true, false},
      {"titles compared on their first 255 bytes", Props().Class(kAppClass).NetName(long300),
       Props().Class(kAppClass).NetName(long300.substr(0, 255) + "bbb"), true, true},
      {"a title one byte short of the cut differs", Props().Class(kAppClass).NetName(long300),
       Props().Class(kAppClass).NetName(long300.substr(0, 254)), true, false},
      {"class names compared on their first 255 bytes",
       Props().Class(std::string("i\0", 2) + long300).NetName("Q"),
       Props().Class(std::string("j\0", 2) + long300.substr(0, 255) + "Z").NetName("Q"), true,
       true},
      {"empty title matches nothing, not even itself", Props().Class(kAppClass).NetName(""),
       Props().Class(kAppClass).NetName(""), false, false},
      {"empty class matches nothing", Props().Class(std::string("inst\0\0", 6)).NetName("Q"),
       Props().Class(std::string("inst\0\0", 6)).NetName("Q"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto own = other_.Make(c.own);
    const auto other = other_.Make(c.other);
    // Windows of earlier cases may still exist with the same class and title, so the search is
    // limited to this pair.
    const auto copies = CopiesAmong(own, {own, other});
    // The count is compared with a bool, so true means exactly once: a window listed twice fails
    // as well.
    EXPECT_EQ(std::count(copies.begin(), copies.end(), ProgramCopy{own, true}), c.ownListed);
    EXPECT_EQ(std::count(copies.begin(), copies.end(), ProgramCopy{other, false}), c.otherListed);
  }
}

TEST_F(X11WindowsTest, BringingForwardRaisesTheWindow) {
  const auto lower = other_.Make(Props(), true);
  const auto upper = other_.Make(Props(), true);
  // The index in the stack, where a higher one is nearer the top. A window not among the root's
  // children gives the stack's size.
  auto position = [&](xcb_window_t w) {
    const auto stack = other_.Stack();
    return std::find(stack.begin(), stack.end(), w) - stack.begin();
  };
  // Confirms the starting order; otherwise the final check could pass without any raise.
  ASSERT_LT(position(lower), position(upper));

  // Raising works without an application window, hence the 0.
  X11Windows windows(0);
  windows.BringForward(lower);
  // The stack is read over other_'s connection, so this also needs the raise to have reached the
  // server by the time BringForward returns.
  EXPECT_GT(position(lower), position(upper));
}

// After a request for a window that does not exist, the same connection must still be usable. An
// application window that does not exist must give an empty list, even though a window with a
// usable class and title is there.
TEST_F(X11WindowsTest, AMissingWindowIsHarmless) {
  const auto own = other_.Make(Props().Class(kAppClass).NetName("Missing test"));
  X11Windows windows(own);
  windows.BringForward(kNoWindow);
  EXPECT_TRUE(windows.Connected());
  EXPECT_EQ(CopiesAmong(own, {own}), (std::vector<ProgramCopy>{{own, true}}));
  EXPECT_TRUE(CopiesAmong(static_cast<xcb_window_t>(kNoWindow), {own}).empty())
      << "an application window that cannot be read matches nothing";
}

// Uses no fixture, as it needs no server: the display named here is expected not to answer. The
// last call passes by simply returning.
TEST(X11WindowsNoDisplay, FindsNothingAndFailsQuietly) {
  X11Windows windows(1, ":9999");
  EXPECT_FALSE(windows.Connected());
  EXPECT_TRUE(windows.ProgramCopies().empty());
  windows.BringForward(1);
}

}  // namespace
}  // namespace quillop::platform

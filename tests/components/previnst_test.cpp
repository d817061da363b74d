// The instance guard on a table of fake top-level windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/PrevInst.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

using fakes::FakePlatform;
using fakes::FakeWindows;
using Window = FakeWindows::Window;

// The guard takes the class and text to compare from this window's table entry, so a table without
// this handle matches nothing, as in the last row below.
constexpr platform::WindowHandle kOwn = 1;

Window App(platform::WindowHandle handle, std::string text = "Quillop") {
  return {handle, "TApplication", std::move(text)};
}

// Rebuilds the logged message text. The allowance is printed as a signed decimal, so -1 gives
// "There is -1 instance", the word stays singular for 2 as well, and the lines are parted by bare
// carriage returns.
std::string Message(int allowed, const std::string& title = "Quillop") {
  return "message: There is " + std::to_string(allowed) + " instance\rof " + title +
         "\ralready running !";
}

// One row: a window table and an allowance go in, the return value and the complete, ordered event
// log come out. An extra, missing or misplaced call fails the row.
struct Case {
  const char* name;
  // The guard fires when the matching windows, this copy's included, exceed this number: two
  // matches fire against 1 but not against 2, and a single one fires against 0.
  std::int32_t allowed;
  std::vector<Window> windows;  // in enumeration order; kOwn is this copy's application window
  bool fires;
  std::vector<std::string> events;
};

// Longer than the 255 characters that are compared, so a row can place a difference just behind
// the cut or shorten the text to just before it.
const std::string kLong(300, 'a');

// When the guard fires, the order is message, activation, terminate. The window activated is the
// last match that is not kOwn: with 5, 6, kOwn, 8 it is 8. If that window has a popup, 7 is still
// brought to the top, but the restore or foreground call goes to popup 70, chosen by the popup's
// own minimised state.
const Case kCases[] = {
    {"one copy", 1, {App(kOwn)}, false, {}},
    {"two copies",
     1,
     {App(kOwn), App(7)},
     true,
     {Message(1), "bring to top 7", "foreground 7", "terminate"}},
    {"other copy met before this one",
     1,
     {App(7), App(kOwn)},
     true,
     {Message(1), "bring to top 7", "foreground 7", "terminate"}},
    {"two allowed, two running", 2, {App(kOwn), App(7)}, false, {}},
    {"two allowed, third refused",
     2,
     {App(5), App(kOwn), App(7)},
     true,
     {Message(2), "bring to top 7", "foreground 7", "terminate"}},
    {"none allowed refuses a single copy without activating anything",
     0,
     {App(kOwn)},
     true,
     {Message(0), "terminate"}},
    {"negative allowance is shown signed", -1, {App(kOwn)}, true, {Message(-1), "terminate"}},
    {"empty title matches nothing, not even itself", 0, {App(kOwn, ""), App(7, "")}, false, {}},
    {"window of another program with the same class and text counts",
     1,
     {{3, "Shell_TrayWnd", ""}, App(kOwn), {9, "TApplication", "Quillop"}},
     true,
     {Message(1), "bring to top 9", "foreground 9", "terminate"}},
    {"same text under another class does not count",
     1,
     {App(kOwn), {7, "QMessageBox", "Quillop"}, {8, "tapplication", "Quillop"}},
     false,
     {}},
    {"text compared exactly",
     1,
     {App(kOwn), App(7, "Quillo"), App(8, "Quillop "), App(9, "quillop")},
     false,
     {}},
    {"last of several others is brought forward",
     1,
     {App(5), App(6), App(kOwn), App(8), {9, "Other", "x"}},
     true,
     {Message(1), "bring to top 8", "foreground 8", "terminate"}},
    {"minimised popup is restored",
     1,
     {App(kOwn), {7, "TApplication", "Quillop", 70}, {70, "TMainForm", "Main", 0, true}},
     true,
     {Message(1), "bring to top 7", "show window 70 9", "terminate"}},
    {"popup not minimised is made foreground even when its owner is",
     1,
     {App(kOwn), {7, "TApplication", "Quillop", 70, true}, {70, "TMainForm", "Main"}},
     true,
     {Message(1), "bring to top 7", "foreground 70", "terminate"}},
    {"titles compared on their first 255 characters",
     1,
     {App(kOwn, kLong), App(7, kLong.substr(0, 255) + "bbb")},
     true,
     {Message(1, kLong.substr(0, 255)), "bring to top 7", "foreground 7", "terminate"}},
    {"a title one character short of the cut differs",
     1,
     {App(kOwn, kLong), App(7, kLong.substr(0, 254))},
     false,
     {}},
    {"class names compared on their first 255 characters",
     1,
     {{kOwn, kLong, "Quillop"}, {7, kLong.substr(0, 255) + "Z", "Quillop"}},
     true,
     {Message(1), "bring to top 7", "foreground 7", "terminate"}},
    {"title bytes shown as they are",
     1,
     {App(kOwn,
          "Quillop 1.60\xDF"
          "1"),
      App(7,
          "Quillop 1.60\xDF"
          "1")},
     true,
     {Message(1,
              "Quillop 1.60\xDF"
              "1"),
      "bring to top 7", "foreground 7", "terminate"}},
    {"unreadable own window matches nothing", 0, {App(7), App(8)}, false, {}},
};

// Each row gets a new platform and guard, so neither the log nor the count of terminate requests
// carries over.
TEST(PrevInst, CheckPrevInstanceOnWindowTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform fp;
    fp.app.handle = kOwn;
    fp.windows.table = c.windows;
    TPrevInst guard(fp.platform);
    guard.AllowedInst = c.allowed;

    EXPECT_EQ(guard.CheckPrevInstance(), c.fires);
    EXPECT_EQ(fp.log.events, c.events);
    // Termination is requested at most once per check, and the call still returns, so the caller
    // gets its answer after the request was made.
    EXPECT_EQ(fp.app.terminateRequests, c.fires ? 1 : 0);
  }
}

TEST(PrevInst, AllowsOneCopyByDefault) {
  FakePlatform fp;
  TPrevInst guard(fp.platform);
  EXPECT_EQ(guard.AllowedInst, 1);
}

// One guard is checked four times while the table, the allowance and its own handle change, so a
// count, an other window or a title kept from an earlier call would show.
TEST(PrevInst, EachCheckStartsAfresh) {
  FakePlatform fp;
  fp.app.handle = kOwn;
  TPrevInst guard(fp.platform);

  fp.windows.table = {App(kOwn), App(7)};
  // This check has to find window 7, or the later ones would have nothing stale to reveal.
  ASSERT_TRUE(guard.CheckPrevInstance());

  // The other copy has gone: its window is neither counted nor activated again.
  fp.log.Clear();
  fp.windows.table = {App(kOwn)};
  EXPECT_FALSE(guard.CheckPrevInstance());
  EXPECT_TRUE(fp.log.events.empty());

  // One window exceeds an allowance of zero. The log below has no activation, so window 7 from the
  // first check is forgotten.
  guard.AllowedInst = 0;
  EXPECT_TRUE(guard.CheckPrevInstance());
  EXPECT_EQ(fp.log.events, (std::vector<std::string>{Message(0), "terminate"}));

  // A renamed application window is read anew at each check.
  fp.log.Clear();
  guard.AllowedInst = 1;
  fp.app.handle = 2;
  // With handle 2 as its own window the guard looks for "Other": windows 2 and 3 make two against
  // an allowance of 1, while window 1 no longer counts.
  fp.windows.table = {App(kOwn), {2, "TApplication", "Other"}, {3, "TApplication", "Other"}};
  EXPECT_TRUE(guard.CheckPrevInstance());
  EXPECT_EQ(fp.log.events, (std::vector<std::string>{Message(1, "Other"), "bring to top 3",
                                                     "foreground 3", "terminate"}));
}

}  // namespace
}  // namespace quillop

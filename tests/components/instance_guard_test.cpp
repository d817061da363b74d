// The instance guard on tables of copies as the windows group lists them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/instance_guard.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

using fakes::FakePlatform;
using platform::ProgramCopy;

const ProgramCopy kThis{1, true};
ProgramCopy Other(platform::WindowId window) { return {window, false}; }

std::string Message(int allowed, const std::string& title = "Quillop") {
  return "message: There is " + std::to_string(allowed) + " instance\rof " + title +
         "\ralready running !";
}

struct Case {
  const char* name;
  std::int32_t allowed;
  std::vector<ProgramCopy> copies;  // in the display's order
  bool fires;
  std::vector<std::string> events;
};

const Case kCases[] = {
    {"one copy", 1, {kThis}, false, {}},
    {"two copies", 1, {kThis, Other(7)}, true, {Message(1), "bring forward 7", "terminate"}},
    {"other copy met before this one",
     1,
     {Other(7), kThis},
     true,
     {Message(1), "bring forward 7", "terminate"}},
    {"two allowed, two running", 2, {kThis, Other(7)}, false, {}},
    {"two allowed, third refused",
     2,
     {Other(5), kThis, Other(7)},
     true,
     {Message(2), "bring forward 7", "terminate"}},
    {"none allowed refuses a single copy without bringing anything forward",
     0,
     {kThis},
     true,
     {Message(0), "terminate"}},
    {"negative allowance is shown signed", -1, {kThis}, true, {Message(-1), "terminate"}},
    {"negative allowance with no copy found at all", -1, {}, true, {Message(-1), "terminate"}},
    {"none found (no title) never fires from zero up", 0, {}, false, {}},
    {"the count need not hold this copy",
     1,
     {Other(3), Other(4)},
     true,
     {Message(1), "bring forward 4", "terminate"}},
    {"last of several others is brought forward",
     1,
     {Other(5), Other(6), kThis, Other(8)},
     true,
     {Message(1), "bring forward 8", "terminate"}},
};

TEST(InstanceGuardTest, CountsOtherCopiesOnTablesOfCopies) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform fp;
    fp.app.SetTitle("Quillop");
    fp.windows.copies = c.copies;
    InstanceGuard guard(fp.platform);
    guard.AllowedInst = c.allowed;

    EXPECT_EQ(guard.CheckOtherCopies(), c.fires);
    EXPECT_EQ(fp.log.events, c.events);
    EXPECT_EQ(fp.app.terminateRequests, c.fires ? 1 : 0);
  }
}

TEST(InstanceGuardTest, TheBoxShowsTheTitleBytesAsTheyAre) {
  FakePlatform fp;
  const std::string title =
      "Quillop 1.60\xDF"
      "1";
  fp.app.SetTitle(title);
  fp.windows.copies = {kThis, Other(7)};
  InstanceGuard guard(fp.platform);
  ASSERT_TRUE(guard.CheckOtherCopies());
  EXPECT_EQ(fp.log.events.front(), Message(1, title));
}

TEST(InstanceGuardTest, AllowsOneCopyByDefault) {
  FakePlatform fp;
  InstanceGuard guard(fp.platform);
  EXPECT_EQ(guard.AllowedInst, 1);
}

TEST(InstanceGuardTest, EachCheckAsksAfresh) {
  FakePlatform fp;
  fp.app.SetTitle("Quillop");
  InstanceGuard guard(fp.platform);

  fp.windows.copies = {kThis, Other(7)};
  ASSERT_TRUE(guard.CheckOtherCopies());

  // The other copy has gone: it is neither counted nor brought forward again.
  fp.log.Clear();
  fp.windows.copies = {kThis};
  EXPECT_FALSE(guard.CheckOtherCopies());
  EXPECT_TRUE(fp.log.events.empty());

  guard.AllowedInst = 0;
  EXPECT_TRUE(guard.CheckOtherCopies());
  EXPECT_EQ(fp.log.events, (std::vector<std::string>{Message(0), "terminate"}));
}

}  // namespace
}  // namespace quillop

// The instance guard on tables of copies as the copies group lists them when this one joins.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/instance_guard.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

using fakes::FakePlatform;
using platform::ProgramCopy;

// Runs InstanceGuard::CheckOtherCopies() against scripted lists of copies and compares its result
// and the full log of platform calls. Refused() and kJoined spell out the two logs expected here:
// a copy turned away, or one allowed to run. An enabled guard turns this copy away when the list
// is longer than the limit, then brings forward the first listed copy that is not this one. Each
// test sets the list on the fake platform before asking the guard.
const ProgramCopy kThis{1, true};
ProgramCopy Other(platform::CopyId copy) { return {copy, false}; }

// The number shown is the limit, not the count found: three copies against a limit of 2 give
// "There is 2 instance".
std::string Message(int allowed, const std::string& title = "Quillop") {
  return "info: There is " + std::to_string(allowed) + " instance\rof " + title +
         "\ralready running !";
}

struct Case {
  const char* name;
  std::int32_t allowed;
  std::vector<ProgramCopy> copies;  // oldest first
  bool fires;
  std::vector<std::string> events;
};

// A refused copy leaves before its box, so a copy started meanwhile does not count it.
std::vector<std::string> Refused(int allowed, std::optional<platform::CopyId> forward) {
  std::vector<std::string> events{"join", "leave", Message(allowed)};
  // Without a value when the list holds no copy but this one; the log then goes from the box
  // straight to "terminate".
  if (forward) events.push_back("bring forward " + std::to_string(*forward));
  events.push_back("terminate");
  return events;
}

const std::vector<std::string> kJoined{"join"};

// Has to stand below kThis and kJoined, which it copies: objects of one source file are
// initialised in the order they are defined. With copies 2, 1, 3 and this one against a limit of
// 3, 2 is brought forward, so the place in the list decides, not the lowest number.
const Case kCases[] = {
    {"one copy", 1, {kThis}, false, kJoined},
    {"two copies", 1, {Other(7), kThis}, true, Refused(1, 7)},
    {"this copy listed before the other", 1, {kThis, Other(7)}, true, Refused(1, 7)},
    {"two allowed, two running", 2, {Other(7), kThis}, false, kJoined},
    {"two allowed, third refused", 2, {Other(5), Other(7), kThis}, true, Refused(2, 5)},
    {"three allowed, three running", 3, {Other(2), Other(1), kThis}, false, kJoined},
    {"three allowed, fourth refused",
     3,
     {Other(2), Other(1), Other(3), kThis},
     true,
     Refused(3, 2)},
    {"none allowed refuses a single copy without bringing anything forward",
     0,
     {kThis},
     true,
     Refused(0, std::nullopt)},
    {"negative allowance is shown signed", -1, {kThis}, true, Refused(-1, std::nullopt)},
    {"negative allowance with no copy found at all", -1, {}, true, Refused(-1, std::nullopt)},
    {"none found (no place to meet) never fires from zero up", 0, {}, false, kJoined},
    {"the count need not hold this copy", 1, {Other(3), Other(4)}, true, Refused(1, 3)},
    {"oldest of several others is brought forward",
     1,
     {Other(5), Other(6), kThis, Other(8)},
     true,
     Refused(1, 5)},
};

TEST(InstanceGuardTest, CountsOtherCopiesOnTablesOfCopies) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform fp;
    fp.app.SetTitle("Quillop");
    fp.copies.copies = c.copies;
    InstanceGuard guard(fp.platform, /*enabled=*/true, c.allowed);

    EXPECT_EQ(guard.CheckOtherCopies(), c.fires);
    EXPECT_EQ(fp.log.events, c.events);
    EXPECT_EQ(fp.app.terminateRequests, c.fires ? 1 : 0);
    EXPECT_EQ(fp.copies.joined, !c.fires) << "only a copy that runs stays one of the copies";
  }
}

// Three copies exceed each of these limits, so an enabled guard would refuse every time.
TEST(InstanceGuardTest, DisabledItJoinsAndNeverRefuses) {
  for (const std::int32_t allowed : {1, 0, -1}) {
    SCOPED_TRACE(allowed);
    FakePlatform fp;
    fp.copies.copies = {Other(3), Other(4), kThis};
    InstanceGuard guard(fp.platform, /*enabled=*/false, allowed);

    EXPECT_FALSE(guard.CheckOtherCopies());
    EXPECT_EQ(fp.log.events, kJoined);
    EXPECT_TRUE(fp.copies.joined) << "the copies started later count it";
  }
}

// A title that is no UTF-8 is read as Windows-1252, as every text of the windows.
TEST(InstanceGuardTest, TheBoxShowsTheTitleDecoded) {
  FakePlatform fp;
  const std::string title =
      "Quillop 1.60\xDF"
      "1";
  fp.app.SetTitle(title);
  fp.copies.copies = {Other(7), kThis};
  InstanceGuard guard(fp.platform, /*enabled=*/true);
  ASSERT_TRUE(guard.CheckOtherCopies());
  // Entry 2 is the box, logged after "join" and "leave".
  EXPECT_EQ(fp.log.events.at(2), Message(1,
                                         "Quillop 1.60\xC3\x9F"
                                         "1"));
}

// One copy passes and two are refused, which pins the default limit to exactly 1.
TEST(InstanceGuardTest, AllowsOneCopyByDefault) {
  FakePlatform fp;
  fp.copies.copies = {kThis};
  EXPECT_FALSE(InstanceGuard(fp.platform, true).CheckOtherCopies());
  fp.copies.copies = {Other(2), kThis};
  EXPECT_TRUE(InstanceGuard(fp.platform, true).CheckOtherCopies());
}

TEST(InstanceGuardTest, EachCheckAsksAfresh) {
  FakePlatform fp;
  fp.app.SetTitle("Quillop");
  InstanceGuard guard(fp.platform, /*enabled=*/true);

  fp.copies.copies = {Other(7), kThis};
  ASSERT_TRUE(guard.CheckOtherCopies());

  // The other copy has gone: it is neither counted nor brought forward again.
  fp.log.Clear();
  fp.copies.copies = {kThis};
  EXPECT_FALSE(guard.CheckOtherCopies());
  EXPECT_EQ(fp.log.events, kJoined);
}

}  // namespace
}  // namespace quillop

// Where the pick memory of a settings file lives: the user's state folder for settings in the
// user's config folder, beside the settings file for any other; never one for two settings.

#include <optional>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "settings/settings_place.h"

namespace quillop {
namespace {

TEST(PickMemoryPlaceTest, FollowsTheSettingsFile) {
  struct Case {
    const char* settings;
    std::optional<std::string> xdgConfig, xdgState, home;
    const char* state;
  };
  const std::nullopt_t unset = std::nullopt;
  const Case cases[] = {
      // The package's default settings file.
      {"/home/u/.config/quillop/quillop.ini", unset, unset, "/home/u",
       "/home/u/.local/state/quillop/quillop.state"},
      {"/home/u/.config/quillop/quillop.ini", unset, "/xdg/state", "/home/u",
       "/xdg/state/quillop/quillop.state"},
      {"/xdg/config/quillop/quillop.ini", "/xdg/config", "/xdg/state", "/home/u",
       "/xdg/state/quillop/quillop.state"},
      {"/home/u/.config/quillop/./quillop.ini", unset, unset, "/home/u/",
       "/home/u/.local/state/quillop/quillop.state"},
      // Relative or empty values are ignored, as for the config folder.
      {"/home/u/.config/quillop/quillop.ini", "config", "state", "/home/u",
       "/home/u/.local/state/quillop/quillop.state"},
      {"/home/u/.config/quillop/quillop.ini", "", "", "/home/u",
       "/home/u/.local/state/quillop/quillop.state"},
      // Not in the config folder the environment names: beside it.
      {"/home/u/.config/quillop/quillop.ini", "/xdg/config", unset, "/home/u",
       "/home/u/.config/quillop/quillop.state"},
      {"/home/u/.config/quillopx/quillop.ini", unset, unset, "/home/u",
       "/home/u/.config/quillopx/quillop.state"},
      {"/home/u/.config/quillop.ini", unset, unset, "/home/u", "/home/u/.config/quillop.state"},
      // No state folder to go to.
      {"/xdg/config/quillop/quillop.ini", "/xdg/config", unset, unset,
       "/xdg/config/quillop/quillop.state"},
      // Portable copies, settings beside the program, settings named on the command line.
      {"/opt/quillop/quillop.ini", unset, unset, "/home/u", "/opt/quillop/quillop.state"},
      {"/media/stick/Quillop.INI", unset, "/xdg/state", "/home/u", "/media/stick/Quillop.state"},
      {"work.ini", unset, unset, "/home/u", "work.state"},
      {"/srv/settings", unset, unset, "/home/u", "/srv/settings.state"},
      {"/srv/.quillop.ini", unset, unset, "/home/u", "/srv/.quillop.state"},
      {"/srv/my.settings.ini", unset, unset, "/home/u", "/srv/my.settings.state"},
      // Never the settings file itself.
      {"/srv/quillop.state", unset, unset, "/home/u", "/srv/quillop.state.state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " config " + c.xdgConfig.value_or("(unset)") +
                 " state " + c.xdgState.value_or("(unset)") + " home " +
                 c.home.value_or("(unset)"));
    EXPECT_EQ(PickMemoryFileFor(c.settings, {c.xdgConfig, c.xdgState, c.home}), c.state);
  }
}

// Other settings files in the config folder share the state folder, each under a name of its
// own that the same path always gives.
TEST(PickMemoryPlaceTest, OtherSettingsInTheConfigFolderGetNamesOfTheirOwn) {
  const StateHomeVariables variables{std::nullopt, "/xdg/state", "/home/u"};
  const auto stateOf = [&](const char* settings) { return PickMemoryFileFor(settings, variables); };
  const char* const settings[] = {
      "/home/u/.config/quillop/work.ini",
      "/home/u/.config/quillop/work.conf",  // the same name up to its extension
      "/home/u/.config/quillop/old/work.ini",
      "/home/u/.config/quillop/old/quillop.ini",
  };
  const std::regex named(R"(/xdg/state/quillop/(work|quillop)-[0-9a-f]{16}\.state)");
  std::set<std::string> names{stateOf("/home/u/.config/quillop/quillop.ini")};
  for (const char* file : settings) {
    SCOPED_TRACE(file);
    const std::string state = stateOf(file);
    EXPECT_TRUE(std::regex_match(state, named)) << state;
    EXPECT_TRUE(names.insert(state).second) << state << " given twice";
  }
  EXPECT_EQ(stateOf("/home/u/.config/quillop//old/./work.ini"),
            stateOf("/home/u/.config/quillop/old/work.ini"));
}

}  // namespace
}  // namespace quillop

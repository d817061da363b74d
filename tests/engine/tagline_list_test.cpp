// Filling the tagline list and counting the taglines: ReadTaglines, CheckNumberOfTags and
// ReloadTaglineList.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace quillop {
namespace {

using testing::EngineTest;

using Strings = std::vector<std::string>;

TEST_F(EngineTest, ReadTaglinesFillsListWarningAndLabelInOrder) {
  SetTagfile("a\r\n\r\n  b \r\nx\nx\r\na");
  outputs.taglineListHint = "old hint";
  engine.ReadTaglines();
  EXPECT_EQ(outputs.taglineList, (Strings{"a", "  b ", "x\nx", "a"}));
  EXPECT_EQ(outputs.calls,
            (Strings{"ClearTaglineList", "SetTaglineListHint: ", "AddTaglines: 4",
                     "SetWarning32000Visible: false", "SetNumberOfTagsLabel: Total taglines:4"}));
}

TEST_F(EngineTest, ReadTaglinesOnFilesWithoutTaglinesShowsCountZero) {
  for (const std::string bytes : {"", "\r\n\r\n\r",
                                  "\x1a"
                                  "a\r\n"}) {
    SCOPED_TRACE(bytes);
    SetTagfile(bytes);
    outputs.warning32000Visible = true;
    outputs.numberOfTagsLabel = "Total taglines:7";
    outputs.taglineList = {"old"};
    engine.ReadTaglines();
    EXPECT_TRUE(outputs.taglineList.empty());
    EXPECT_FALSE(outputs.warning32000Visible);
    EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:0");
  }
}

TEST_F(EngineTest, ListStopsAt32000WhileCountsGoOn) {
  const struct {
    int lines;
    std::size_t listed;
    bool warning;
  } cases[] = {{31999, 31999, false}, {32000, 32000, true}, {40000, 32000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    SetTagfile(NumberedLines(c.lines));
    engine.ReadTaglines();
    ASSERT_EQ(outputs.taglineList.size(), c.listed);
    EXPECT_EQ(outputs.taglineList.front(), "tagline 1");
    EXPECT_EQ(outputs.taglineList.back(), "tagline " + std::to_string(c.listed));
    EXPECT_EQ(outputs.warning32000Visible, c.warning);
    EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:" + std::to_string(c.listed));
    engine.CheckNumberOfTags();
    EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:" + std::to_string(c.lines));
    EXPECT_EQ(outputs.taglineList.size(), c.listed);  // counting leaves the list alone
  }
}

TEST_F(EngineTest, ReadTaglinesOnMissingFileEmptiesListAndKeepsLabels) {
  settings.Tagfile = dir.File("missing.txt");
  outputs.taglineList = {"old"};
  outputs.numberOfTagsLabel = "Total taglines:3";
  outputs.warning32000Visible = true;
  engine.ReadTaglines();
  Strings expected{"ClearTaglineList", "SetTaglineListHint: "};
  for (const auto& call : ReportCalls(kTaglinesNotOpened)) expected.push_back(call);
  EXPECT_EQ(outputs.calls, expected);
  EXPECT_TRUE(outputs.taglineList.empty());
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:3");
  EXPECT_TRUE(outputs.warning32000Visible);
}

TEST_F(EngineTest, NoTaglineFileNameChangesNothing) {
  outputs.taglineList = {"kept"};
  engine.ReadTaglines();
  engine.ReloadTaglineList();
  EXPECT_TRUE(outputs.calls.empty());
  EXPECT_EQ(outputs.taglineList, Strings{"kept"});
}

TEST_F(EngineTest, ReadErrorRaisesIoErrorWithLabelsUntouched) {
  settings.Tagfile = "/proc/self/mem";
  outputs.numberOfTagsLabel = "Total taglines:3";
  const int before = testing::OpenDescriptorCount();
  EXPECT_THROW(engine.ReadTaglines(), IoError);
  EXPECT_THROW(engine.CheckNumberOfTags(), IoError);
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:3");
  EXPECT_FALSE(outputs.warning32000Visible);
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

TEST_F(EngineTest, CheckNumberOfTagsSetsFullCountOrEmptyText) {
  const struct {
    std::string bytes;
    std::string label;
  } cases[] = {
      {"", ""},
      {"\r\n\r\n", ""},
      {"a", "Total taglines:1"},
      {"a\r\rb\r\n\r\nc\r\n", "Total taglines:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    SetTagfile(c.bytes);
    outputs.calls.clear();
    engine.CheckNumberOfTags();
    EXPECT_EQ(outputs.calls, Strings{"SetNumberOfTagsLabel: " + c.label});
  }
}

TEST_F(EngineTest, CheckNumberOfTagsOnMissingFileReports) {
  settings.Tagfile = dir.File("missing.txt");
  outputs.numberOfTagsLabel = "Total taglines:5";
  engine.CheckNumberOfTags();
  EXPECT_EQ(outputs.calls, ReportCalls(kTaglinesNotOpened));
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:5");
}

TEST_F(EngineTest, ReloadTaglineListShowsWindowFirstAndLeavesLabels) {
  SetTagfile(NumberedLines(10));
  engine.ReadTaglines();
  SetTagfile(NumberedLines(40000));
  outputs.calls.clear();
  engine.ReloadTaglineList();
  EXPECT_EQ(outputs.calls, (Strings{"ShowMainWindow", "ClearTaglineList",
                                    "SetTaglineListHint: ", "AddTaglines: 32000"}));
  EXPECT_EQ(outputs.taglineList.size(), 32000u);
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:10");
  EXPECT_FALSE(outputs.warning32000Visible);
}

TEST_F(EngineTest, ReloadTaglineListOnMissingFileShowsWindowAndReports) {
  settings.Tagfile = dir.File("missing.txt");
  outputs.taglineList = {"old"};
  engine.ReloadTaglineList();
  Strings expected{"ShowMainWindow", "ClearTaglineList", "SetTaglineListHint: "};
  for (const auto& call : ReportCalls(kTaglinesNotOpened)) expected.push_back(call);
  EXPECT_EQ(outputs.calls, expected);
  EXPECT_TRUE(outputs.taglineList.empty());
}

}  // namespace
}  // namespace quillop

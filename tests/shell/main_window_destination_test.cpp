// The destination's Select on a file that holds the user's own text: asked about before the
// name is taken, and each answer carried out; and a pick on such a file chosen another way
// (by hand in the settings file), which keeps a copy of the old text and says so.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <string>

#include "shell/main_window_fixture.h"

namespace quillop::testing {
namespace {

using platform::ForeignFileAnswer;

constexpr const char* kUserText = "Jane Doe\nExample Ltd\n";

class MainWindowDestinationTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteFile("tags.txt", "the tagline\n");
    WriteFile("source.txt", "-- \n%TAG%\n");
    WriteIniWithFiles({"OneInstance=0", "Time=5"});
    CreateWindows();
    fake.log.Clear();
  }

  std::string ResultText() const {
    return Find<QPlainTextEdit>("LastResultMemo")->toPlainText().toStdString();
  }
  std::string Status() const { return Find<QLabel>("LastTagline")->text().toStdString(); }
  void Pick() const { Find<QPushButton>("Button4")->click(); }
  void Select() const { Find<QPushButton>("Button3")->click(); }
  std::string Kept(const std::string& name) const { return name + ".before-quillop"; }
};

TEST_F(MainWindowDestinationTest, UserTextIsAskedAboutAndEachAnswerCarriedOut) {
  const struct {
    const char* name;
    std::string file;  // chosen in the dialog
    std::string text;  // what it holds before
    std::deque<ForeignFileAnswer> answers;
    std::string another;  // chosen in a second dialog, when asked for
    bool asked;
    std::string destination;   // the destination afterwards
    std::string madeTemplate;  // the template made of the text, and what it holds
    std::string templateText;
    bool copyKept;
  } cases[] = {
      {"use as template",
       "sig1",
       kUserText,
       {ForeignFileAnswer::kUseAsTemplate},
       "",
       true,
       "sig1",
       "sig1-template.txt",
       "Jane Doe\nExample Ltd\n%TAG%\n",
       false},
      {"template keeps CR LF, text without a last line end",
       ".sig2",
       "Jane\r\nDoe",
       {ForeignFileAnswer::kUseAsTemplate},
       "",
       true,
       ".sig2",
       "sig2-template.txt",
       "Jane\r\nDoe\r\n%TAG%\r\n",
       false},
      {"replace", "sig3", kUserText, {ForeignFileAnswer::kReplace}, "", true, "sig3", "", "", true},
      {"choose another",
       "sig4",
       kUserText,
       {ForeignFileAnswer::kChooseAnother},
       "new.txt",
       true,
       "new.txt",
       "",
       "",
       false},
      {"escape",
       "sig5",
       kUserText,
       {ForeignFileAnswer::kCancel},
       "",
       true,
       "dest.txt",
       "",
       "",
       false},
      {"empty file", "sig6", "", {}, "", false, "sig6", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Destination = Path("dest.txt");
    settings.Source = Path("source.txt");
    WriteFile(c.file, c.text);
    fake.boxes.foreignFileAnswers = c.answers;
    fake.dialogs.saveResults = {Path(c.file)};
    if (!c.another.empty()) fake.dialogs.saveResults.push_back(Path(c.another));
    fake.log.Clear();

    Select();

    EXPECT_EQ(CountEvents("save dialog"), c.another.empty() ? 1 : 2);
    EXPECT_EQ(EventsStartingWith({"foreign file question: "}).size(), c.asked ? 1U : 0U);
    EXPECT_EQ(settings.Destination, Path(c.destination));
    EXPECT_EQ(ReadFile(c.file), c.text);  // nothing of the user's is changed
    EXPECT_EQ(Exists(Kept(c.file)), c.copyKept);
    if (c.copyKept) {
      EXPECT_EQ(ReadFile(Kept(c.file)), c.text);
      EXPECT_NE(Status().find(Kept(c.file)), std::string::npos) << Status();
    }
    if (c.madeTemplate.empty()) {
      EXPECT_EQ(settings.Source, Path("source.txt"));
    } else {
      EXPECT_EQ(settings.Source, Path(c.madeTemplate));
      EXPECT_EQ(ReadFile(c.madeTemplate), c.templateText);
      EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(),
                c.templateText.starts_with("Jane Doe") ? "Jane Doe\nExample Ltd\n%TAG%"
                                                       : "Jane\nDoe\n%TAG%");
    }
    if (c.destination == "dest.txt") continue;

    // Taken with the user's consent: the picks replace it with no question and no copy.
    Pick();
    EXPECT_EQ(Status(), "the tagline");
    const std::string written = ReadFile(c.destination);
    EXPECT_NE(written.find("the tagline"), std::string::npos) << written;
    EXPECT_FALSE(Exists(Kept(c.destination) + ".1"));
    if (!c.copyKept) {
      EXPECT_FALSE(Exists(Kept(c.destination)));
    }
    EXPECT_EQ(EventsStartingWith({"foreign file question: ", "info: "}).size(), c.asked ? 1U : 0U);
  }
}

TEST_F(MainWindowDestinationTest, FileTheProgramWroteIsTakenWithoutAQuestion) {
  settings.Destination = Path("sig.txt");
  Pick();
  ASSERT_EQ(ReadFile("sig.txt"), "-- \nthe tagline\n");
  settings.Destination = Path("dest.txt");
  fake.dialogs.saveResults = {Path("sig.txt")};
  fake.log.Clear();
  Select();
  EXPECT_TRUE(EventsStartingWith({"foreign file question: "}).empty());
  EXPECT_EQ(settings.Destination, Path("sig.txt"));
  // Changed by the user since, it is the user's again.
  WriteFile("sig.txt", "-- \nmy own words\n");
  settings.Destination = Path("dest.txt");
  fake.dialogs.saveResults = {Path("sig.txt")};
  Select();
  EXPECT_EQ(EventsStartingWith({"foreign file question: "}).size(), 1U);
  EXPECT_EQ(settings.Destination, Path("dest.txt"));
}

// A tick of the switch timer while the question is open waits for the answer: it would replace
// the very file asked about, and Replace would then keep the program's text, not the user's.
TEST_F(MainWindowDestinationTest, PickWaitsWhileTheQuestionIsOpen) {
  WriteFile("dest.txt", kUserText);
  fake.boxes.foreignFileAnswers = {ForeignFileAnswer::kReplace};
  fake.dialogs.saveResults = {Path("dest.txt")};
  bool ticked = false;
  fake.boxes.onBox = [&] { ticked = Timer1().Tick(); };
  Select();
  fake.boxes.onBox = nullptr;
  ASSERT_TRUE(ticked);
  EXPECT_EQ(ReadFile("dest.txt.before-quillop"), kUserText);
  EXPECT_EQ(ReadFile("dest.txt"), kUserText) << "written while the question was open";
  // The tick put off runs once the question is answered, on a file that is the program's now.
  QCoreApplication::processEvents();
  EXPECT_EQ(ReadFile("dest.txt"), "-- \nthe tagline\n");
  EXPECT_FALSE(Exists("dest.txt.before-quillop.1"));
}

// A destination named before the question existed, or by hand: the pick keeps one copy of
// the user's text beside it, never over an existing file, and the result page names it.
TEST_F(MainWindowDestinationTest, PickOnUserTextKeepsOneCopyAndSaysWhere) {
  WriteFile("dest.txt", kUserText);
  WriteFile("dest.txt.before-quillop", "an older copy\n");
  Pick();
  EXPECT_EQ(Status(), "the tagline");
  EXPECT_EQ(ReadFile("dest.txt"), "-- \nthe tagline\n");
  EXPECT_EQ(ReadFile("dest.txt.before-quillop"), "an older copy\n");
  EXPECT_EQ(ReadFile("dest.txt.before-quillop.1"), kUserText);
  EXPECT_NE(ResultText().find(Path("dest.txt.before-quillop.1")), std::string::npos)
      << ResultText();
  EXPECT_TRUE(ResultText().starts_with("-- \nthe tagline\n")) << ResultText();
  Pick();
  EXPECT_FALSE(Exists("dest.txt.before-quillop.2"));
  EXPECT_EQ(ResultText().find("before-quillop"), std::string::npos) << ResultText();
}

// The template is written all the same; the result page says what is hardly meant, below the
// destination's text.
TEST_F(MainWindowDestinationTest, TemplateWarningsAreShownBelowTheDestination) {
  const struct {
    const char* name;
    const char* source;
    std::string note;  // "" for none
  } cases[] = {
      {"no tagline marker", "--\nJane\n", "holds no %TAG%"},
      {"bare separator", "Hi\n--\n%TAG%\n", "Line 2 of the template"},
      {"proper template", "-- \n%TAG%\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("source.txt", c.source);
    Pick();
    EXPECT_EQ(ReadFile("dest.txt").substr(0, 2), std::string(c.source).substr(0, 2));
    const std::string result = ResultText();
    if (c.note.empty()) {
      EXPECT_EQ(result.find("template"), std::string::npos) << result;
    } else {
      EXPECT_NE(result.find(c.note), std::string::npos) << result;
      EXPECT_NE(result.find(Path("source.txt")), std::string::npos) << result;
    }
  }
}

}  // namespace
}  // namespace quillop::testing

// What the editor shows of the tagline file and what it writes back.

#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QTest>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/text_codec.h"
#include "tagline_editor_fixture.h"

namespace quillop {
namespace {

// Returns 254 bytes in ascending order, 0x00 to 0xFF without 0x0A and 0x0D. The first byte is NUL,
// so the result has to stay a std::string with its own length; passed on as a C string it would be
// empty.
std::string EveryByteButLineEnds() {
  std::string bytes;
  // The counter is an int because it has to reach 256 for the loop to end; an 8-bit counter would
  // wrap to 0 after 255.
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// One load and save with no edit between them: file holds the bytes on disk before, saved the
// bytes expected after. The two differ where the load settles mixed line breaks on one kind.
struct RoundTrip {
  const char* name;
  std::string file;
  QString shown;  // the memo's text, one tagline per line
  std::string saved;
};

// A file with a CR gets CR LF line breaks; one without, LF: what the file had, so a load and a
// save keep it.
TEST_F(TaglineEditorTest, LoadMakesEveryLineBreakTheFilesOwnAndSaveWritesTheTextExactly) {
  // In "mixed", the LF CR before e is two breaks, an LF and then a lone CR, so an empty line
  // appears between d and e, and the CRs make every break CR LF. A CR that comes only after Ctrl-Z
  // does not count: that file is saved with LF throughout. The literals are split after \x1A
  // because a hex escape runs on through following hex digits and would take in the a of "after".
  const std::vector<RoundTrip> cases = {
      {"CR LF", "one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"LF", "one\ntwo\n", "one\ntwo\n", "one\ntwo\n"},
      {"LF, no final line end", "one\n\ntwo", "one\n\ntwo", "one\n\ntwo"},
      {"LF, then Ctrl-Z and CR LF",
       "one\n\x1A"
       "after\r\n",
       QString("one\n\x1A"
               "after\n"),
       "one\n\x1A"
       "after\n"},
      {"no line end at all", "one", "one", "one"},
      {"lone CR", "one\rtwo\r", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"mixed", "a\r\nb\nc\rd\n\re", "a\nb\nc\nd\n\ne", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
      {"Ctrl-Z kept",
       "one\r\n\x1A"
       "after\r\n",
       QString("one\n\x1A"
               "after\n"),
       "one\r\n\x1A"
       "after\r\n"},
      {"no final line end", "one\r\ntwo", "one\ntwo", "one\r\ntwo"},
      {"empty lines", "\r\n\r\n", "\n\n", "\r\n\r\n"},
      {"empty file", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One yes, for the save confirmation. It is set again for each case because the same fake
    // serves the whole loop.
    fake.boxes.answers = {true};
    OpenWith(c.file);
    EXPECT_EQ(Memo(), c.shown);
    // Save1 writes even though nothing was typed: the "lone CR" file comes back with CR LF.
    Choose("Save1");
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
    EXPECT_TRUE(fake.app.errors.empty());
  }
}

TEST_F(TaglineEditorTest, UnchangedTextGoesBackByteForByte) {
  // The encoding is chosen for the whole file. In the third case the E9 before a line end is not
  // valid UTF-8, so every byte is read as Windows-1252 and the pair C3 BC shows as two characters;
  // saving turns each back into its one byte. The bytes 81, 8D, 8F, 90 and 9D have no Windows-1252
  // character and show as U+0081 and so on, which lets them survive the save. In the first case
  // only the lone LF changes, because the file also holds a CR.
  const std::vector<RoundTrip> cases = {
      {"UTF-8 with a no-break space",
       "Gr\xC3\xBC\xC3\x9F"
       "e\n\xE2\x82\xAC 5\xC2\xA0kg\r\n",
       QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                         "e\n\xE2\x82\xAC 5\xC2\xA0kg\n"),
       "Gr\xC3\xBC\xC3\x9F"
       "e\r\n\xE2\x82\xAC 5\xC2\xA0kg\r\n"},
      {"Windows-1252", "caf\xE9\n\x80 5\xA0kg\n\x81\x8D\x8F\x90\x9D",
       QString::fromUtf8("caf\xC3\xA9\n\xE2\x82\xAC 5\xC2\xA0kg\n\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90"
                         "\xC2\x9D"),
       "caf\xE9\n\x80 5\xA0kg\n\x81\x8D\x8F\x90\x9D"},
      {"UTF-8, Windows-1252 and Ctrl-Z in one file",
       "Gr\xC3\xBC\xC3\x9F"
       "e\ncaf\xE9\n\x1A\n",
       QString::fromUtf8("Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8"
                         "e\ncaf\xC3\xA9\n\x1A\n"),
       "Gr\xC3\xBC\xC3\x9F"
       "e\ncaf\xE9\n\x1A\n"},
      {"UTF-8 line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       QString::fromUtf8("a\xE2\x80\xA8"
                         "b\xE2\x80\xA9"
                         "c"),
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c"},
      {"every byte but CR and LF, so Windows-1252", EveryByteButLineEnds(),
       platform::DecodeBytes(EveryByteButLineEnds()), EveryByteButLineEnds()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.boxes.answers = {true};
    OpenWith(c.file);
    // For the case with every byte, the expected text comes from DecodeBytes itself, so that case
    // checks that the memo shows what the codec returns and that the save reverses it.
    EXPECT_EQ(Memo(), c.shown);
    Choose("Save1");
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
  }
}

TEST_F(TaglineEditorTest, EditedTextKeepsTheFilesEncodingAndItsOtherCharacters) {
  struct Case {
    const char* name;
    std::string file;
    QString typed;
    std::string saved;
  };
  // The same typed character, U+00FC, must reach the file as the one byte FC in the Windows-1252
  // file and as C3 BC in the UTF-8 one. In the CR case the memo holds a, an empty line and b, and
  // all three breaks are written as CR LF, the one read as a lone CR included.
  const std::vector<Case> cases = {
      {"Windows-1252 stays Windows-1252", "caf\xE9\xA0noir\r\n", QString::fromUtf8("\xC3\xBC"),
       "caf\xE9\xA0noir\r\n\xFC"},
      {"UTF-8 stays UTF-8", "caf\xC3\xA9\xC2\xA0noir\r\n", QString::fromUtf8("\xC3\xBC"),
       "caf\xC3\xA9\xC2\xA0noir\r\n\xC3\xBC"},
      {"typed line breaks in a CR file become CR LF", "a\r", "\nb\n", "a\r\n\r\nb\r\n"},
      {"typed line breaks in an LF file become LF", "a\n", "\nb\n", "a\n\nb\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.boxes.answers = {true};
    OpenWith(c.file);
    Append(c.typed);
    Choose("Save1");
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
  }
}

TEST_F(TaglineEditorTest, WrappedLinesAreSavedWithoutTheWrap) {
  // 400 letters without a space can wrap only inside the word, while the 60 short words below can
  // wrap at their spaces. A wrap written out as a line break would show in either line.
  const std::string longLine(400, 'w');
  const std::string wordy = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "word ";
    return s;
  }();
  fake.boxes.answers = {true};
  OpenWith(longLine + "\r\n" + wordy);
  // Wrapping depends on the width the memo gets on screen, so the window must be exposed and laid
  // out before the wrap count means anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();  // the memo lays out what it shows
  ASSERT_GT(MemoField()->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 0UL), 1)
      << "the lines should wrap on screen";
  // Makes the expected file differ from the opened one, so a save that wrote nothing cannot pass.
  Append("!");
  Choose("Save1");
  EXPECT_EQ(Read(settings.Tagfile), longLine + "\r\n" + wordy + "!");
}

TEST_F(TaglineEditorTest, SavingAnEmptyMemoLeavesAnEmptyFile) {
  fake.boxes.answers = {true};
  OpenWith("one\r\ntwo\r\n");
  // Removes the line ends together with the text; the file must end up with no bytes at all, not
  // with a leftover CR LF.
  MemoField()->selectAll();
  MemoField()->removeSelectedText();
  Choose("Save1");
  EXPECT_EQ(Read(settings.Tagfile), "");
}

// An edit at the end of the file, saved: what every name of the file holds afterwards, and
// which questions came. Nothing the user did not touch changes.
TEST_F(TaglineEditorTest, AnEditElsewhereKeepsEveryOtherByte) {
  // The log lines expected for the two yes/no questions. Save1 asks about saving first and about
  // converting second, so the answers of a case stand in that order.
  const std::string kConvert = std::string("confirm: ") + kConfirmConvertToUtf8;
  const std::string kSave = std::string("confirm: ") + kConfirmSaveTaglines;
  struct Case {
    const char* name;
    std::string file;
    QString typed;
    std::deque<bool> answers;
    std::string saved;
    std::vector<std::string> questions;
    bool hardLinked = false;
  };
  // U+03A9 has no Windows-1252 byte, so saving it needs the whole file converted, and the E9
  // already there becomes C3 A9. The euro sign has the byte 80 and raises no question. A declined
  // conversion leaves the old bytes on disk while the memo keeps the typed text.
  const std::vector<Case> cases = {
      {"Windows-1252 and a character it cannot hold, converted",
       "caf\xE9 one\r\nsecond",
       QString::fromUtf8("\xCE\xA9"),
       {true, true},
       "caf\xC3\xA9 one\r\nsecond\xCE\xA9",
       {kSave, kConvert}},
      {"Windows-1252 and a character it cannot hold, not converted",
       "caf\xE9 one\r\nsecond",
       QString::fromUtf8("\xCE\xA9"),
       {true, false},
       "caf\xE9 one\r\nsecond",
       {kSave, kConvert}},
      {"Windows-1252 and a character it holds",
       "caf\xE9 one\r\nsecond",
       QString::fromUtf8("\xE2\x82\xAC"),
       {true},
       "caf\xE9 one\r\nsecond\x80",
       {kSave}},
      {"UTF-8 stays UTF-8 without a question",
       "caf\xC3\xA9\r\n",
       QString::fromUtf8("\xCE\xA9"),
       {true},
       "caf\xC3\xA9\r\n\xCE\xA9",
       {kSave}},
      {"UTF-8 line and paragraph separators stay in their lines",
       "one\xE2\x80\xA8still one\r\ntwo\xE2\x80\xA9still two\r\nthree",
       "!",
       {true},
       "one\xE2\x80\xA8still one\r\ntwo\xE2\x80\xA9still two\r\nthree!",
       {kSave}},
      {"a file with another hard link", "one\r\n", "two", {true}, "one\r\ntwo", {kSave}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith(c.file);
    const std::string otherName = Path("other-name.txt");
    if (c.hardLinked) {
      // Gives the tagline file a second name before the save, so that the checks below can tell
      // writing into the file from replacing it.
      ASSERT_EQ(::link(settings.Tagfile.c_str(), otherName.c_str()), 0);
    }
    Append(c.typed);
    const QString typedText = Memo();
    // Drops what opening and typing logged, so that the list compared below holds only what the
    // save asked.
    fake.log.Clear();
    fake.boxes.answers = c.answers;
    Choose("Save1");
    EXPECT_EQ(fake.log.events, c.questions);
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
    EXPECT_EQ(Memo(), typedText) << "the editor keeps its text";
    EXPECT_TRUE(fake.app.errors.empty());
    if (c.hardLinked) {
      // A save that wrote a new file and renamed it over the old one would leave the old bytes
      // under this name and a link count of 1.
      EXPECT_EQ(Read(otherName), c.saved);
      struct stat tagfile {};
      ASSERT_EQ(::stat(settings.Tagfile.c_str(), &tagfile), 0);
      EXPECT_EQ(tagfile.st_nlink, 2u);
      // link() fails when the new name exists, so the name is freed for any later case with a hard
      // link.
      std::filesystem::remove(otherName);
    }
  }
}

TEST_F(TaglineEditorTest, LineAndParagraphSeparatorsAreCharactersOfTheirLine) {
  OpenWith(
      "one\xE2\x80\xA8still one\r\n"
      "two\xE2\x80\xA9still two");
  // Counts line ends of the file only: U+2028 and U+2029 stay inside their lines, so one CR LF
  // makes two lines.
  EXPECT_EQ(MemoField()->lines(), 2);
  // The control's own text keeps the CR LF, whereas Memo() gives each line break as a plain
  // newline.
  EXPECT_EQ(MemoField()->text(0), QString::fromUtf8("one\xE2\x80\xA8still one\r\n"));
}

// Enter, with Shift or without, ends a line as the file's lines end.
TEST_F(TaglineEditorTest, EnterEndsTheLineAsTheFilesLinesEnd) {
  // The files are loaded with the breaks they will be saved with, so a CR file takes CR LF from
  // Enter, and a file with no line end takes LF.
  const struct {
    const char* name;
    std::string file;
    std::string saved;
  } cases[] = {
      {"CR LF", "zero\r\none", "zero\r\none\r\ntwo"},
      {"CR", "zero\rone", "zero\r\none\r\ntwo"},
      {"LF", "zero\none", "zero\none\ntwo"},
      {"no line end", "one", "one\ntwo"},
  };
  for (const auto& c : cases) {
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(modifier == Qt::ShiftModifier ? "Shift+Enter" : "Enter");
      OpenWith(c.file);
      // The key acts at the caret, so the caret must stand after the last character for the new
      // line to follow "one".
      MemoField()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
      QTest::keyClick(MemoField(), Qt::Key_Return, modifier);
      Append("two");
      fake.boxes.answers = {true};
      Choose("Save1");
      EXPECT_EQ(Read(settings.Tagfile), c.saved);
    }
  }
}

// A declined conversion on Exit returns to the editor, as a failed save does; once converted,
// the file is UTF-8 and the next save asks nothing more.
TEST_F(TaglineEditorTest, ADeclinedConversionKeepsTheEditorOpenAndAConvertedFileStaysUtf8) {
  OpenWith("caf\xE9\r\n");
  Append(QString::fromUtf8("\xCE\xA9"));
  fake.boxes.saveAnswers = {platform::SaveAnswer::kSave};
  // The save on Exit asks no yes/no confirmation of its own, so this single no answers the
  // conversion question.
  fake.boxes.answers = {false};
  Choose("Exit1");
  EXPECT_TRUE(form.isVisible());
  // Still in the editor: the main window stays disabled and the taglines are not read again until
  // the editor is left.
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(Read(settings.Tagfile), "caf\xE9\r\n");

  // Save1 does ask for confirmation, so it takes two answers: yes to saving, then yes to
  // converting.
  fake.boxes.answers = {true, true};
  Choose("Save1");
  // U+00E9 would fit in Windows-1252 as E9; its being saved as C3 A9 shows that the editor now
  // treats the file as UTF-8.
  Append(QString::fromUtf8("\xC3\xA9"));
  fake.log.Clear();
  fake.boxes.saveAnswers = {platform::SaveAnswer::kSave};
  Choose("Exit1");
  EXPECT_EQ(fake.log.events,
            (std::vector<std::string>{std::string("save question: ") + kConfirmSaveTaglines,
                                      "read taglines"}));
  EXPECT_EQ(Read(settings.Tagfile), "caf\xC3\xA9\r\n\xCE\xA9\xC3\xA9");
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace quillop

// What the editor shows of the tagline file and what it writes back.

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <string>
#include <vector>

#include "edit_form_fixture.h"

namespace quillop {
namespace {

// These tests put exact bytes in the tagline file, open the edit form on it and compare the memo's
// text and the bytes that Save1 writes back. The expected results sit in tables, with the file
// before, the text on screen and the file after as separate columns, so decoding and encoding are
// checked apart. A Yes for the message box has to be queued before Save1 is chosen, and the file
// is read back after it.
struct RoundTrip {
  const char* name;
  std::string file;
  QString shown;  // the memo's text, one tagline per line
  std::string saved;
};

// In the mixed row, CR LF counts as one break but LF CR as two: "d\n\re" is shown as d, an empty
// line and e, and is saved as "d\r\n\r\ne".
TEST_F(EditFormTest, LoadMakesEveryLineBreakCrLfAndSaveWritesTheTextExactly) {
  const std::vector<RoundTrip> cases = {
      {"CR LF", "one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"lone LF", "one\ntwo\n", "one\ntwo\n", "one\r\ntwo\r\n"},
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
    // Assigned afresh for each row, so an answer left over from one row can't serve the next.
    fake.boxes.answers = {true};
    OpenWith(c.file);
    EXPECT_EQ(Memo(), c.shown);
    Choose("Save1");
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
    EXPECT_TRUE(fake.app.errors.empty());
  }
}

// Line ends still become CR LF here; it is the other bytes that must survive. A byte that isn't
// valid UTF-8 makes the whole file read as Windows-1252: in the third row E9 turns C3 BC into two
// characters on screen, and both go back as the same two bytes.
TEST_F(EditFormTest, UnchangedTextGoesBackByteForByte) {
  // Literals are split where a hex digit follows a hex escape: in "\x9F" "e" the e would otherwise
  // become part of the escape.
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
       "caf\xE9\r\n\x80 5\xA0kg\r\n\x81\x8D\x8F\x90\x9D"},
      {"UTF-8, Windows-1252 and Ctrl-Z in one file",
       "Gr\xC3\xBC\xC3\x9F"
       "e\ncaf\xE9\n\x1A\n",
       QString::fromUtf8("Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8"
                         "e\ncaf\xC3\xA9\n\x1A\n"),
       "Gr\xC3\xBC\xC3\x9F"
       "e\r\ncaf\xE9\r\n\x1A\r\n"},
      // The memo breaks the line there, yet the file keeps its own character.
      {"UTF-8 paragraph separator",
       "a\xE2\x80\xA9"
       "b",
       "a\nb",
       "a\xE2\x80\xA9"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.boxes.answers = {true};
    OpenWith(c.file);
    EXPECT_EQ(Memo(), c.shown);
    Choose("Save1");
    EXPECT_EQ(Read(settings.Tagfile), c.saved);
  }
}

// The file's encoding decides the bytes of typed text: the same ü is saved as FC in the first row
// and as C3 BC in the second.
TEST_F(EditFormTest, EditedTextKeepsTheFilesEncodingAndItsOtherCharacters) {
  struct Case {
    const char* name;
    std::string file;
    QString typed;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"Windows-1252 stays Windows-1252", "caf\xE9\xA0noir\r\n", QString::fromUtf8("\xC3\xBC"),
       "caf\xE9\xA0noir\r\n\xFC"},
      {"UTF-8 stays UTF-8", "caf\xC3\xA9\xC2\xA0noir\r\n", QString::fromUtf8("\xC3\xBC"),
       "caf\xC3\xA9\xC2\xA0noir\r\n\xC3\xBC"},
      {"typed line breaks become CR LF", "a", "\nb\n", "a\r\nb\r\n"},
      {"a Shift+Enter break is a line break too", "caf\xE9", QString(QChar::LineSeparator) + "b",
       "caf\xE9\r\nb"},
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

TEST_F(EditFormTest, WrappedLinesAreSavedWithoutTheWrap) {
  const std::string longLine(400, 'w');
  const std::string wordy = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "word ";
    return s;
  }();
  fake.boxes.answers = {true};
  OpenWith(longLine + "\r\n" + wordy);
  form.show();
  // Stops here if nothing wraps, since the saved text would then match without proving anything
  // about wrapping.
  ASSERT_GT(MemoField()->document()->documentLayout()->documentSize().height(), 2.0)
      << "the lines should wrap on screen";
  Append("!");
  Choose("Save1");
  EXPECT_EQ(Read(settings.Tagfile), longLine + "\r\n" + wordy + "!");
}

TEST_F(EditFormTest, SavingAnEmptyMemoLeavesAnEmptyFile) {
  fake.boxes.answers = {true};
  OpenWith("one\r\ntwo\r\n");
  MemoField()->selectAll();
  // textCursor() returns a copy, but the removal acts on the document that the copy shares with
  // the editor, so the cursor needn't be set back.
  MemoField()->textCursor().removeSelectedText();
  Choose("Save1");
  EXPECT_EQ(Read(settings.Tagfile), "");
}

}  // namespace
}  // namespace quillop

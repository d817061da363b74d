/*
 * Checks the message boxes for what they show, which answer each way of closing them gives, and
 * how they treat the windows around them. As each call blocks until its box is answered, a test
 * arms WhenModal with an action first, then makes the call and compares the result. Tables drive
 * most tests: a case pairs a box or an answer with what is expected. The later tests run over
 * kBoxKinds or a real owner window to check parent, modality and focus.
 */
#include "platform/qt/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <stdexcept>
#include <string>

#include "modal_probe.h"
#include "platform/qt/qt_application_object.h"
#include "test_application.h"

#include "platform/qt/text_codec.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;
using quillop::testing::ButtonWindow;
using quillop::testing::ClickReaches;
using quillop::testing::WhenModal;

// Sorted, so that the result does not depend on the button order, which varies with platform and
// style. The texts keep the & that marks the shortcut letter.
QStringList ButtonTexts(const QMessageBox& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.buttons()) texts << button->text();
  texts.sort();
  return texts;
}

// An answer that clicks the box's button with this text.
std::function<void(QMessageBox*)> ClickButton(const char* text) {
  // Holds the pointer only, so the text must outlive the answer; the string literals used here do.
  // The match is exact, & included, and a text that fits no button leaves the box open.
  return [text](QMessageBox* box) {
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) button->click();
    }
  };
}

class QtMessageBoxesTest : public ::testing::Test {
 protected:
  // The title is what the information box is expected to show as its caption.
  void SetUp() override { app_.SetTitle("Quillop"); }

  // Declared before boxes_, which is constructed from it.
  QtApplicationObject app_{App()};
  QtMessageBoxes boxes_{app_};
};

// Every kind of box, each answered with its first button; the error box as an error escaping
// a handler shows it.
struct BoxKind {
  const char* name;
  std::function<void(QtMessageBoxes&, QtApplicationObject&)> show;
};
// The answers are dropped, since these tests look at windows and focus. The error kind goes
// through HandleException, where the application object has to find the owner; ShowErrorBox is
// given one by its caller.
const BoxKind kBoxKinds[] = {
    {"information",
     [](QtMessageBoxes& b, QtApplicationObject&) { b.InformationBox("Source file saved !"); }},
    {"error",
     [](QtMessageBoxes&, QtApplicationObject& a) {
       a.HandleException(std::runtime_error("Source file saved !"));
     }},
    {"confirmation",
     [](QtMessageBoxes& b, QtApplicationObject&) { b.ConfirmationBox("Source file saved !"); }},
    {"save question",
     [](QtMessageBoxes& b, QtApplicationObject&) { b.SaveQuestionBox("Source file saved !"); }},
    {"foreign file question",
     [](QtMessageBoxes& b, QtApplicationObject&) { b.ForeignFileBox("Source file saved !"); }},
};

TEST_F(QtMessageBoxesTest, BoxesHaveTheirCaptionIconAndButtons) {
  struct Case {
    const char* name;
    std::function<void(QtMessageBoxes&)> show;
    QString caption;
    QMessageBox::Icon icon;
    // In sorted order, where & comes before the letters: "&Replace" stands ahead of "Choose
    // &another file".
    QStringList buttons;
  };
  // The information box carries the application's title, while the questions are all headed
  // "Confirm".
  const Case cases[] = {
      {"information",
       [](QtMessageBoxes& b) { b.InformationBox("Source file saved !"); },
       "Quillop",
       QMessageBox::NoIcon,
       {"OK"}},
      {"error",
       [](QtMessageBoxes&) { ShowErrorBox("Quillop", "Source file saved !", nullptr); },
       "Quillop",
       QMessageBox::Critical,
       {"OK"}},
      {"confirmation",
       [](QtMessageBoxes& b) { b.ConfirmationBox("Source file saved !"); },
       "Confirm",
       QMessageBox::Question,
       {"&No", "&Yes"}},
      {"save question",
       [](QtMessageBoxes& b) { b.SaveQuestionBox("Source file saved !"); },
       "Confirm",
       QMessageBox::Question,
       {"&Cancel", "&No", "&Yes"}},
      {"foreign file question",
       [](QtMessageBoxes& b) { b.ForeignFileBox("Source file saved !"); },
       "Confirm",
       QMessageBox::Question,
       {"&Cancel", "&Replace", "Choose &another file", "Use as &template"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      EXPECT_EQ(box->windowTitle(), c.caption);
      EXPECT_EQ(box->text(), "Source file saved !");
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_EQ(ButtonTexts(*box), c.buttons);
      // Any button will do to end the box, as the answer is not compared here.
      box->buttons().first()->click();
    });
    c.show(boxes_);
    EXPECT_TRUE(shown);
  }
}

TEST_F(QtMessageBoxesTest, TextsAreDecodedPlainAndBreakAtCarriageReturns) {
  struct Case {
    const char* name;
    std::string bytes;
    QString shown;
  };
  const Case cases[] = {
      {"lone CR", "Error creating\rC:\\sig.txt", "Error creating\nC:\\sig.txt"},
      {"CR LF", "one\r\ntwo", "one\ntwo"},
      {"Windows-1252",
       "Quillop 1.60\xDF"
       "1",
       QStringLiteral("Quillop 1.60\u00DF"
                      "1")},
      {"markup", "<b>not bold</b>", "<b>not bold</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes are checked twice, converted directly by BoxText and then as the text of a
    // real box.
    EXPECT_EQ(BoxText(c.bytes), c.shown);
    bool shown = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      EXPECT_EQ(box->text(), c.shown);
      // Left to detect the format itself, Qt could take "<b>" for markup and show bold text
      // without the tags.
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      box->buttons().first()->click();
    });
    boxes_.InformationBox(DecodeBytes(c.bytes));
    EXPECT_TRUE(shown);
  }
}

TEST_F(QtMessageBoxesTest, CtrlCCopiesCaptionAndText) {
  // Emptied first, so that text left over from earlier cannot pass for the copy.
  QApplication::clipboard()->clear();
  WhenModal<QMessageBox>([](QMessageBox* box) {
    // Sent while the box is open; the click after it only ends the box.
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    box->buttons().first()->click();
  });
  ShowErrorBox("Quillop", "Unable to write to /x/quillop.ini.", nullptr);
  // The caption, a line break, the text and a final line break, without the button names.
  EXPECT_EQ(QApplication::clipboard()->text(), "Quillop\nUnable to write to /x/quillop.ini.\n");
}

TEST_F(QtMessageBoxesTest, ConfirmationIsYesOnlyForYes) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
  };
  // Covers the ways out of the box that press no button as well: closing the window has to count
  // as No, like Escape.
  const Case cases[] = {
      {"Yes clicked", ClickButton("&Yes"), true},
      {"No clicked", ClickButton("&No"), false},
      {"Enter: Yes is the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       true},
      {"Escape answers No", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"closed", [](QMessageBox* box) { box->close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      // Looked at before the answer is given, as the box exists only while the call runs.
      EXPECT_EQ(box->defaultButton()->text(), "&Yes");
      EXPECT_EQ(box->escapeButton()->text(), "&No");
      c.answer(box);
    });
    EXPECT_EQ(boxes_.ConfirmationBox("Do you want to save the source file ?"), c.yes);
  }
}

TEST_F(QtMessageBoxesTest, SaveQuestionSavesOnYesDiscardsOnNoAndElseKeepsTheText) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    SaveAnswer expected;
  };
  // done(0) ends the box without any button being clicked. That has to count as Cancel, since
  // taking it for No would discard the user's text.
  const Case cases[] = {
      {"Yes clicked", ClickButton("&Yes"), SaveAnswer::kSave},
      {"No clicked", ClickButton("&No"), SaveAnswer::kDiscard},
      {"Cancel clicked", ClickButton("&Cancel"), SaveAnswer::kCancel},
      {"Enter: Yes is the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       SaveAnswer::kSave},
      {"Escape cancels", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
       SaveAnswer::kCancel},
      {"closed", [](QMessageBox* box) { box->close(); }, SaveAnswer::kCancel},
      {"ended without an answer", [](QMessageBox* box) { box->done(0); }, SaveAnswer::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->defaultButton()->text(), "&Yes");
      // Escape belongs to Cancel here, not to No as in the plain confirmation, so leaving the box
      // in a hurry loses nothing.
      EXPECT_EQ(box->escapeButton()->text(), "&Cancel");
      c.answer(box);
    });
    EXPECT_EQ(boxes_.SaveQuestionBox("Do you want to save the taglines file ?"), c.expected);
  }
}

TEST_F(QtMessageBoxesTest, ForeignFileQuestionTellsEachAnswerAndElseChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    ForeignFileAnswer expected;
  };
  // Makes an answer that presses one key. Key and modifiers are captured by value because the
  // answer runs long after this call has returned.
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [k, modifiers](QMessageBox* box) { QTest::keyClick(box, k, modifiers); };
  };
  // Alt+R reaches "&Replace" by its shortcut letter. Replace is expected only when asked for by
  // click or shortcut; Enter, Escape, closing and an ended box lead elsewhere.
  const Case cases[] = {
      {"Use as template clicked", ClickButton("Use as &template"),
       ForeignFileAnswer::kUseAsTemplate},
      {"Replace clicked", ClickButton("&Replace"), ForeignFileAnswer::kReplace},
      {"Choose another file clicked", ClickButton("Choose &another file"),
       ForeignFileAnswer::kChooseAnother},
      {"Cancel clicked", ClickButton("&Cancel"), ForeignFileAnswer::kCancel},
      {"Alt+R", key(Qt::Key_R, Qt::AltModifier), ForeignFileAnswer::kReplace},
      {"Enter: Use as template is the default", key(Qt::Key_Return),
       ForeignFileAnswer::kUseAsTemplate},
      {"Escape cancels", key(Qt::Key_Escape), ForeignFileAnswer::kCancel},
      {"closed", [](QMessageBox* box) { box->close(); }, ForeignFileAnswer::kCancel},
      {"ended without an answer", [](QMessageBox* box) { box->done(0); },
       ForeignFileAnswer::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      // Enter takes the default, so the default must be an answer other than Replace.
      EXPECT_EQ(box->defaultButton()->text(), "Use as &template");
      EXPECT_EQ(box->escapeButton()->text(), "&Cancel");
      c.answer(box);
    });
    EXPECT_EQ(boxes_.ForeignFileBox("~/.signature holds text that Quillop did not write."),
              c.expected);
  }
}

// A box belongs to the active window and blocks that window only. The instance guard's box
// comes before any window is shown, and the error box of the end after the main window is
// gone: such a box stands alone and blocks nothing. The tray's window answers throughout.
TEST_F(QtMessageBoxesTest, BoxBelongsToTheActiveWindowAndBlocksThatWindowOnly) {
  ButtonWindow tray;
  tray.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tray));
  ButtonWindow owner;
  for (const bool ownerShown : {true, false}) {
    if (ownerShown) {
      owner.ShowActive();
    } else {
      owner.hide();
      // The tray window is still visible at this point. If it counted as the owner, the round
      // would not test a box that stands alone.
      ASSERT_EQ(app_.BoxOwner(), nullptr);
    }
    for (const BoxKind& kind : kBoxKinds) {
      SCOPED_TRACE(std::string(kind.name) + (ownerShown ? ", a window active" : ", none in view"));
      bool shown = false;
      WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = true;
        EXPECT_EQ(box->parentWidget(), ownerShown ? &owner : nullptr);
        // Having a parent would normally make a widget part of that parent's area; the box must be
        // a window of its own in both rounds.
        EXPECT_TRUE(box->isWindow());
        // Window modality blocks the parent and its ancestors only, whereas application modality
        // would shut out the tray window too.
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        if (ownerShown) {
          EXPECT_FALSE(ClickReaches(owner.button)) << "the owner waits for the box";
        }
        EXPECT_TRUE(ClickReaches(tray.button)) << "the tray's window still answers";
        // Ends the box so that the blocking call below returns and the next kind can be shown.
        box->buttons().first()->click();
      });
      kind.show(boxes_, app_);
      EXPECT_TRUE(shown);
    }
  }
}

TEST_F(QtMessageBoxesTest, TheErrorBoxBelongsToTheWindowItIsGiven) {
  ButtonWindow owner;
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  struct Case {
    const char* name;
    QWidget* owner;
  };
  // The window stays visible in the second case as well, so a null owner has to give a box without
  // a parent and not one attached to whatever window is around.
  for (const Case& c : {Case{"a window", &owner}, Case{"none", nullptr}}) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      EXPECT_EQ(box->parentWidget(), c.owner);
      EXPECT_EQ(box->windowTitle(), "Quillop");
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      EXPECT_EQ(box->windowModality(), Qt::WindowModal);
      box->buttons().first()->click();
    });
    ShowErrorBox("Quillop", "Unable to write to /x/quillop.ini.", c.owner);
    EXPECT_TRUE(shown);
  }
}

TEST_F(QtMessageBoxesTest, EnterPressesTheFocusedButtonAndYesStaysTheDefault) {
  WhenModal<QMessageBox>([](QMessageBox* box) {
    // In the confirmation box the escape button is No.
    QAbstractButton* no = box->escapeButton();
    ASSERT_NE(no, nullptr);
    no->setFocus();
    // The key goes to the widget that has the focus, as real typing does. Sent to the box itself,
    // it would press the default button instead.
    QTest::keyClick(box->focusWidget(), Qt::Key_Return);
  });
  EXPECT_FALSE(boxes_.ConfirmationBox("Do you want to save the source file ?"));

  // A second box, to show that the focus moved to No in the first one leaves no trace.
  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->defaultButton()->text(), "&Yes") << "the next box starts on Yes again";
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_TRUE(boxes_.ConfirmationBox("Do you want to save the source file ?"));
}

// Window managers do not all give the focus back when a box closes: once a box is answered,
// its owner is the active window again, the focus on the control that had it, so the keyboard
// goes on where it was.
TEST_F(QtMessageBoxesTest, AnAnsweredBoxGivesTheFocusBackToItsOwner) {
  ButtonWindow owner;
  // Child of owner but on the stack: it is declared later and so destroyed first, which takes it
  // off the owner's list of children before the owner deletes those.
  QLineEdit field(&owner);
  field.setGeometry(10, 50, 80, 30);
  owner.ShowActive();
  field.setFocus();
  // Without the focus on the field at the start, the comparison after each box would say nothing
  // about its return.
  ASSERT_EQ(QApplication::focusWidget(), &field);
  for (const BoxKind& kind : kBoxKinds) {
    SCOPED_TRACE(kind.name);
    // Escape has to end every kind, the ones with a single OK button included.
    WhenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    kind.show(boxes_, app_);
    // What the window system reports of the activation is handled, and nothing else waited for.
    QCoreApplication::processEvents();
    // Checked after each kind, so a box that loses the focus is named by the trace and not hidden
    // by the next one.
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), &field);
  }
}

}  // namespace
}  // namespace quillop::platform

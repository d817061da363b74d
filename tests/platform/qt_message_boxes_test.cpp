#include "platform/qt/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "fakes/fake_platform.h"
#include "modal_probe.h"

namespace quillop::platform {
namespace {

using quillop::testing::WhenModal;

QStringList ButtonTexts(const QMessageBox& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.buttons()) texts << button->text();
  texts.sort();
  return texts;
}

class QtMessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override { app_.SetTitle("Quillop"); }

  fakes::EventLog log_;
  fakes::FakeApplication app_{log_};
  QtMessageBoxes boxes_{app_};
};

TEST_F(QtMessageBoxesTest, BoxesHaveTheirCaptionIconAndButtons) {
  struct Case {
    const char* name;
    std::function<void(QtMessageBoxes&)> show;
    QString caption;
    QMessageBox::Icon icon;
    QStringList buttons;
  };
  const Case cases[] = {
      {"information",
       [](QtMessageBoxes& b) { b.InformationBox("Source file saved !"); },
       "Quillop",
       QMessageBox::NoIcon,
       {"OK"}},
      {"plain message",
       [](QtMessageBoxes& b) { b.ShowMessage("Source file saved !"); },
       "Quillop",
       QMessageBox::NoIcon,
       {"OK"}},
      {"error",
       [](QtMessageBoxes& b) { b.ErrorBox("Source file saved !"); },
       "Quillop",
       QMessageBox::Critical,
       {"OK"}},
      {"confirmation",
       [](QtMessageBoxes& b) { b.ConfirmationBox("Source file saved !"); },
       "Confirm",
       QMessageBox::Question,
       {"&No", "&Yes"}},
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
    EXPECT_EQ(BoxText(c.bytes), c.shown);
    bool shown = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      EXPECT_EQ(box->text(), c.shown);
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      box->buttons().first()->click();
    });
    boxes_.InformationBox(c.bytes);
    EXPECT_TRUE(shown);
  }
}

TEST_F(QtMessageBoxesTest, CtrlCCopiesCaptionAndText) {
  QApplication::clipboard()->clear();
  WhenModal<QMessageBox>([](QMessageBox* box) {
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    box->buttons().first()->click();
  });
  boxes_.ErrorBox("Unable to write to /x/quillop.ini.");
  EXPECT_EQ(QApplication::clipboard()->text(), "Quillop\nUnable to write to /x/quillop.ini.\n");
}

TEST_F(QtMessageBoxesTest, ConfirmationIsYesOnlyForYes) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
  };
  const auto click = [](const char* text) {
    return [text](QMessageBox* box) {
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) button->click();
      }
    };
  };
  const Case cases[] = {
      {"Yes clicked", click("&Yes"), true},
      {"No clicked", click("&No"), false},
      {"Enter: Yes is the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       true},
      {"Escape answers No", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"closed", [](QMessageBox* box) { box->close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->defaultButton()->text(), "&Yes");
      EXPECT_EQ(box->escapeButton()->text(), "&No");
      c.answer(box);
    });
    EXPECT_EQ(boxes_.ConfirmationBox("Do you want to save the source file ?"), c.yes);
  }
}

}  // namespace
}  // namespace quillop::platform

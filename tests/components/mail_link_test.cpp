// The mail link label: the URL it hands the shell, its property writers and readers, its
// colours under the mouse and its cursor.

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/mail_link.h"
#include "fakes/fake_cursor_table.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

class MailLinkTest : public ::testing::Test {
 protected:
  fakes::FakePlatform fake;
  fakes::FakeCursorTable cursors;
  QWidget owner;
  MailLink link{fake.platform, cursors, &owner};

  QColor TextColour() const { return link.palette().color(QPalette::WindowText); }
  void Enter() {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&link, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &event);
  }
};

TEST_F(MailLinkTest, StartsWithArialInBlackAndTheDefaultCursor) {
  EXPECT_EQ(link.font().family(), "Arial");
  EXPECT_EQ(TextColour(), QColor(0, 0, 0));
  EXPECT_TRUE(cursors.registered.empty());
  EXPECT_EQ(link.Cursor(), 0);
  EXPECT_EQ(link.text(), "");
}

struct UrlCase {
  const char* name;
  std::string to, subject;
  std::string url;
};

TEST_F(MailLinkTest, ClickHandsTheShellTheUnescapedUrl) {
  const std::vector<UrlCase> cases = {
      {"address and version subject", "a@b.example",
       "Quillop 1.60\xDF"
       "1",
       "mailto:a@b.example?Subject=Quillop 1.60\xDF"
       "1&cc=&bcc="},
      {"all empty", "", "", "mailto:?Subject=&cc=&bcc="},
      {"empty address with a name set", "", "hi", "mailto:?Subject=hi&cc=&bcc="},
      {"separators and spaces pass through", "x y@z", "a?b&c=d e",
       "mailto:x y@z?Subject=a?b&c=d e&cc=&bcc="},
  };
  link.setObjectName("Mailit");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.shell.urls.clear();
    link.SetMailTo(c.to);
    link.SetMailSubject(c.subject);
    link.resize(40, 14);  // an empty caption sizes the label to nothing
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(fake.shell.urls, std::vector<std::string>{c.url});
  }
}

TEST_F(MailLinkTest, OnlyALeftClickReleasedInsideOpensTheUrl) {
  link.SetMailTo("a@b.example");
  const QPoint inside = link.rect().center();
  const QPoint outside(link.width() + 5, inside.y());

  QTest::mouseClick(&link, Qt::RightButton, {}, inside);
  QTest::mouseClick(&link, Qt::MiddleButton, {}, inside);
  QTest::mousePress(&link, Qt::LeftButton, {}, inside);
  QTest::mouseRelease(&link, Qt::LeftButton, {}, outside);
  EXPECT_TRUE(fake.shell.urls.empty());

  QTest::mouseClick(&link, Qt::LeftButton, {}, inside);
  EXPECT_EQ(fake.shell.urls.size(), 1u);
}

TEST_F(MailLinkTest, ShellCallComesBeforeOnClick) {
  link.SetMailTo("a@b.example");
  MailLink* sender = nullptr;
  link.OnClick = [&](MailLink& s) {
    sender = &s;
    fake.log.Add("OnClick");
  };
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(fake.log.events,
            (std::vector<std::string>{"open url mailto:a@b.example?Subject=&cc=&bcc=", "OnClick"}));
  EXPECT_EQ(sender, &link);
}

TEST_F(MailLinkTest, AnErrorInOnClickGoesToTheDefaultErrorHandler) {
  link.SetMailTo("a@b.example");
  link.OnClick = [](MailLink&) { throw std::runtime_error("Mail program gone"); };
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{"Mail program gone."});
  EXPECT_EQ(fake.shell.urls.size(), 1u);
}

TEST_F(MailLinkTest, MailToReaderFallsBackToTheName) {
  struct Case {
    std::string field, name, read;
  };
  const std::vector<Case> cases = {
      {"a@b.example", "Mailit", "a@b.example"},
      {"", "Mailit", "Mailit"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + "|" + c.name);
    link.setObjectName(QString::fromStdString(c.name));
    link.SetMailTo(c.field);
    EXPECT_EQ(link.MailTo(), c.read);
    EXPECT_EQ(link.text().toStdString(), c.field);  // the caption never takes the name
  }
}

TEST_F(MailLinkTest, MailToSetsTheDecodedCaptionAndFitsTheLabelToIt) {
  link.SetMailTo(
      "stra\xDF"
      "e@b.example");
  EXPECT_EQ(link.text(), QString::fromUtf8("stra\xC3\x9F"
                                           "e@b.example"));
  const int shortWidth = link.width();
  EXPECT_GE(shortWidth, link.fontMetrics().horizontalAdvance(link.text()));

  link.SetMailTo("a.much.longer.address@somewhere.example");
  EXPECT_GT(link.width(), shortWidth);
}

TEST_F(MailLinkTest, AddressIsShownAsPlainTextNotMarkup) {
  link.SetMailTo("<b>a</b>@b.example");
  EXPECT_EQ(link.textFormat(), Qt::PlainText);
  EXPECT_EQ(link.text(), "<b>a</b>@b.example");
}

TEST_F(MailLinkTest, MailHintWriterSetsTheTooltipAndTheReaderSwitchesShowHint) {
  struct Case {
    std::string hint;
    bool showBefore;
    std::string read;
    bool showAfter;
  };
  const std::vector<Case> cases = {
      {"", true, "", false},
      {"", false, "", false},
      {"Click me", false, "Click me", true},
      {"Click me", true, "Click me", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint + (c.showBefore ? " shown" : " hidden"));
    link.SetMailHint(c.hint);
    EXPECT_EQ(link.Hint(), c.hint);
    EXPECT_EQ(link.toolTip().toStdString(), c.hint);
    link.SetShowHint(c.showBefore);
    EXPECT_EQ(link.MailHint(), c.read);
    EXPECT_EQ(link.ShowHint(), c.showAfter);
  }
}

TEST_F(MailLinkTest, TooltipAppearsOnlyWhileShowHintIsOn) {
  link.SetMailTo("a@b.example");
  link.SetMailHint("Click here");
  owner.show();
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show);
    QToolTip::hideText();
    link.SetShowHint(show);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), link.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&link, &help);
    EXPECT_EQ(QToolTip::isVisible(), show);
  }
  QToolTip::hideText();
}

TEST_F(MailLinkTest, ColorLeaveRecoloursAtOnceColorEnterAtTheNextEntry) {
  link.SetColorLeave(clNavy);
  EXPECT_EQ(TextColour(), QColor(0, 0, 128));
  link.SetColorEnter(clBlue);
  EXPECT_EQ(TextColour(), QColor(0, 0, 128));

  Enter();
  EXPECT_EQ(TextColour(), QColor(0, 0, 255));
  link.SetColorEnter(0x0000FF);  // red, while the mouse is over the label
  EXPECT_EQ(TextColour(), QColor(0, 0, 255));
  link.SetColorLeave(0x008000);  // green, at once even with the mouse over the label
  EXPECT_EQ(TextColour(), QColor(0, 128, 0));

  Leave();
  EXPECT_EQ(TextColour(), QColor(0, 128, 0));
  Enter();
  EXPECT_EQ(TextColour(), QColor(255, 0, 0));
  EXPECT_EQ(link.ColorEnter(), 0x0000FFu);
  EXPECT_EQ(link.ColorLeave(), 0x008000u);
}

}  // namespace
}  // namespace quillop

// The mail link label: the URL it hands the shell, by mouse and keyboard, what it shows, its
// colours under the mouse, and what screen readers make of it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "components/mail_link.h"
#include "fakes/fake_platform.h"
#include "platform/qt/accessible_roles.h"

namespace quillop {
namespace {

// Drives a MailLink through simulated mouse, keyboard, hover and accessibility input and reads the
// outcome from the fake platform and the label itself. Opening the link ends in a URL recorded by
// the fake shell, or in an entry among the fake application's errors when the shell fails. The
// tests share no state, as GoogleTest builds a new fixture for each one.
class MailLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any test asks for the link's accessible interface, since Qt keeps the interface
    // it first makes for an object.
    platform::InstallAccessibleRoles();
    link.resize(120, 20);
  }

  fakes::FakePlatform fake;
  QWidget owner;
  // Last of the three members, so it is destroyed first: it was built on the fake platform, and
  // its parent would otherwise try to delete a member that was never allocated on its own.
  MailLink link{fake.platform, &owner};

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

// The bytes go out as they were set: \xDF is not converted to UTF-8, and the "&" in the subject is
// not escaped although it also separates the fields.
TEST_F(MailLinkTest, HandsTheShellTheUnescapedUrl) {
  struct Case {
    const char* name;
    std::string to, subject;
    std::string url;
  };
  const Case cases[] = {
      {"address and version subject", "a@b.example",
       "Quillop 1.60\xDF"
       "1",
       "mailto:a@b.example?Subject=Quillop 1.60\xDF"
       "1&cc=&bcc="},
      {"all empty", "", "", "mailto:?Subject=&cc=&bcc="},
      {"separators and spaces pass through", "x y@z", "a?b&c=d e",
       "mailto:x y@z?Subject=a?b&c=d e&cc=&bcc="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.shell.urls.clear();
    link.SetAddress(c.to);
    link.SetSubject(c.subject);
    link.resize(120, 20);
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(fake.shell.urls, std::vector<std::string>{c.url});
  }
}

TEST_F(MailLinkTest, OnlyALeftClickReleasedInsideOrEnterOrSpaceOpensIt) {
  link.SetAddress("a@b.example");
  const QPoint inside = link.rect().center();
  const QPoint outside(link.width() + 5, inside.y());

  QTest::mouseClick(&link, Qt::RightButton, {}, inside);
  QTest::mouseClick(&link, Qt::MiddleButton, {}, inside);
  QTest::mousePress(&link, Qt::LeftButton, {}, inside);
  // The press began inside, so this shows that the place of the release decides too.
  QTest::mouseRelease(&link, Qt::LeftButton, {}, outside);
  QTest::keyClick(&link, Qt::Key_A);
  EXPECT_TRUE(fake.shell.urls.empty());

  QTest::mouseClick(&link, Qt::LeftButton, {}, inside);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QTest::keyClick(&link, key);
  }
  // One left click and three keys; the attempts before them added nothing.
  EXPECT_EQ(fake.shell.urls.size(), 4u);
  EXPECT_EQ(link.focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached with Tab";
}

TEST_F(MailLinkTest, AShellErrorGoesToTheDefaultErrorHandler) {
  link.SetAddress("a@b.example");
  fake.shell.failWith = "Mail program gone";
  QTest::mouseClick(&link, Qt::LeftButton);
  // The shell's text had no full stop; the message shown gains one.
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{"Mail program gone."});
}

// Only the shown text is decoded, while Address() gives back the original bytes. \xDF followed by
// "e" is not valid UTF-8, so it is read as Windows-1252. The tags stay visible because the format
// is plain text; Qt's automatic detection could take them for markup.
TEST_F(MailLinkTest, ShowsTheDecodedAddressAsPlainText) {
  struct Case {
    std::string address;
    QString shown;
  };
  const Case cases[] = {
      {"stra\xDF"
       "e@b.example",
       QString::fromUtf8("stra\xC3\x9F"
                         "e@b.example")},
      {"<b>a</b>@b.example", QStringLiteral("<b>a</b>@b.example")},
  };
  for (const Case& c : cases) {
    link.SetAddress(c.address);
    EXPECT_EQ(link.text(), c.shown);
    EXPECT_EQ(link.Address(), c.address);
  }
  EXPECT_EQ(link.textFormat(), Qt::PlainText);
}

TEST_F(MailLinkTest, ColourFollowsTheMouse) {
  link.SetColors(QColor(0, 0, 128), QColor(0, 0, 255));
  EXPECT_EQ(TextColour(), QColor(0, 0, 128));
  Enter();
  EXPECT_EQ(TextColour(), QColor(0, 0, 255));
  // Changed while the mouse is over the link, so leaving must show the new normal colour, not one
  // remembered from before.
  link.SetColors(QColor(0, 128, 0), QColor(255, 0, 0));
  Leave();
  EXPECT_EQ(TextColour(), QColor(0, 128, 0));
  Enter();
  EXPECT_EQ(TextColour(), QColor(255, 0, 0));
}

TEST_F(MailLinkTest, ScreenReadersMeetALinkTheyCanPress) {
  link.SetAddress("a@b.example");
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&link);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->role(), QAccessible::Link);
  EXPECT_EQ(reader->text(QAccessible::Name), "a@b.example") << "its text without a name";
  link.setAccessibleName(QStringLiteral("Mail us"));
  EXPECT_EQ(reader->text(QAccessible::Name), "Mail us");
  QAccessibleActionInterface* actions = reader->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  // The press action takes the same way out as a click: one URL handed to the shell.
  EXPECT_EQ(fake.shell.urls.size(), 1u);
}

}  // namespace
}  // namespace quillop

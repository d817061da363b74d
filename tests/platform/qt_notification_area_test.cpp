/*
 * Drives the notification area through the QSystemTrayIcon it hands out and checks the picture,
 * the tooltip, the menu and the signals it passes on. The fixture gives each test a fresh area; a
 * test calls Show and then looks at Icon(), which has to be null again after Hide. Clicks are
 * simulated by emitting the icon's own signal, and the posted events are then sent by hand, so no
 * user or running event loop is needed.
 */
#include "platform/qt/qt_notification_area.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "tool_tip_text.h"

namespace quillop::platform {
namespace {

QIcon SolidIcon(Qt::GlobalColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

QRgb CentreOf(const QSystemTrayIcon& icon) {
  return icon.icon().pixmap(16, 16).toImage().pixel(8, 8);
}

class QtNotificationAreaTest : public ::testing::Test {
 protected:
  QtNotificationArea area_;
};

TEST_F(QtNotificationAreaTest, ShowShowsThePictureAndTheDecodedTip) {
  // The literal is split because a hex escape takes in every hex digit that follows: the 1 would
  // otherwise become part of \xDF.
  area_.Show(SolidIcon(Qt::red),
             "Quillop 1.60\xDF"
             "1");
  const QSystemTrayIcon* icon = area_.Icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Quillop 1.60\u00DF"
                                            "1"));
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::red).rgb());
  EXPECT_EQ(icon->contextMenu(), nullptr) << "so right clicks arrive as Context";
}

// Tips must reach the reader literally, tags, entities and double spaces included. Line breaks
// become visible signs instead: a line feed shows as U+240A, U+2028 as U+2424 and U+2029 as
// U+204B.
TEST_F(QtNotificationAreaTest, TipShowsAsPlainTextOnOneLine) {
  const struct {
    const char* name;
    std::string tip;
    QString shown;
  } cases[] = {
      {"tags", "<b>BOLD</b>", QStringLiteral("<b>BOLD</b>")},
      {"tags after text", "say <i>hi</i>  twice", QStringLiteral("say <i>hi</i>  twice")},
      {"an entity", "&lt;b&gt; &amp; co", QStringLiteral("&lt;b&gt; &amp; co")},
      {"a document", "<!DOCTYPE html><p>x", QStringLiteral("<!DOCTYPE html><p>x")},
      {"Windows-1252 with tags", "caf\xE9 <u>x</u>", QStringLiteral("caf\u00E9 <u>x</u>")},
      {"line feeds", "a\nb\n", QStringLiteral("a\u240Ab\u240A")},
      {"separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       QStringLiteral("a\u2424b\u204Bc")},
      {"tags across a line feed", "<b>\nx</b>", QStringLiteral("<b>\u240Ax</b>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The area is shared by all cases, so from the second case on Show updates an icon that is
    // already there.
    area_.Show(QIcon(), c.tip);
    ASSERT_NE(area_.Icon(), nullptr);
    // Compares what a tooltip would display, not the raw string, which leaves the area free to
    // escape or wrap a tip that Qt would take for markup.
    EXPECT_EQ(testing::ToolTipAsShown(area_.Icon()->toolTip()), c.shown);
  }
}

TEST_F(QtNotificationAreaTest, EmptyPictureShowsAnEmptySlot) {
  area_.Show(QIcon(), "");
  ASSERT_NE(area_.Icon(), nullptr);
  // Alpha 0 means the slot is there but transparent.
  EXPECT_EQ(qAlpha(CentreOf(*area_.Icon())), 0);
  EXPECT_TRUE(area_.Icon()->toolTip().isEmpty());
}

TEST_F(QtNotificationAreaTest, ShowAgainChangesTheShownIconAndHideRemovesIt) {
  area_.Show(QIcon(), "first");
  const QSystemTrayIcon* icon = area_.Icon();
  area_.Show(SolidIcon(Qt::blue), "second");
  EXPECT_EQ(area_.Icon(), icon) << "changed, not made again";
  EXPECT_EQ(icon->toolTip(), "second");
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::blue).rgb());

  // The old icon pointer is not used from here on; a later Show has to provide a visible icon
  // again.
  area_.Hide();
  EXPECT_EQ(area_.Icon(), nullptr);
  area_.Hide();  // hiding a hidden icon is harmless
  area_.Show(QIcon(), "again");
  ASSERT_NE(area_.Icon(), nullptr);
  EXPECT_TRUE(area_.Icon()->isVisible());
}

TEST_F(QtNotificationAreaTest, MenuIsKeptButNotSetAsTheContextMenu) {
  auto menu = std::make_unique<QMenu>();
  area_.SetMenu(menu.get());
  area_.Show(QIcon(), "tip");
  EXPECT_EQ(area_.Menu(), menu.get());
  EXPECT_EQ(area_.Icon()->contextMenu(), nullptr);
  // The test owns the menu and deletes it while the icon is still shown, so Menu() has to become
  // null without another SetMenu.
  menu.reset();
  EXPECT_EQ(area_.Menu(), nullptr) << "a menu that goes is forgotten";
}

TEST_F(QtNotificationAreaTest, ActivationsArriveAsSignalsOnceTheLoopRuns) {
  area_.Show(QIcon(), "tip");
  QSystemTrayIcon* icon = area_.Icon();
  QCursor::setPos(QPoint(30, 40));
  // Read back rather than taken as (30, 40), since the platform decides where the cursor really
  // ends up.
  const QPoint cursor = QCursor::pos();
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    // Empty for reasons that must raise no signal at all, such as a middle click.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, {"primary"}}, {QSystemTrayIcon::DoubleClick, {"double"}},
      {QSystemTrayIcon::Context, {"context"}}, {QSystemTrayIcon::MiddleClick, {}},
      {QSystemTrayIcon::Unknown, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> received;
    QPoint at;
    // Declared after received and at, so it is destroyed before them at the end of each case. That
    // cuts the connections, and no lambda of an earlier case can run with dead references or count
    // a signal twice.
    QObject context;
    QObject::connect(&area_, &NotificationArea::primaryActivated, &context,
                     [&] { received.push_back("primary"); });
    QObject::connect(&area_, &NotificationArea::doubleClicked, &context,
                     [&] { received.push_back("double"); });
    QObject::connect(&area_, &NotificationArea::contextRequested, &context, [&](QPoint pos) {
      received.push_back("context");
      at = pos;
    });
    emit icon->activated(c.reason);
    EXPECT_TRUE(received.empty()) << "not inside the tray's own event handling";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received, c.expected);
    if (c.reason == QSystemTrayIcon::Context) {
      EXPECT_EQ(at, cursor) << "the cursor position when the request arrived";
    }
  }
}

}  // namespace
}  // namespace quillop::platform

#include "platform/qt/qt_notification_area.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/qt/qt_message_windows.h"

namespace quillop::platform {
namespace {

constexpr std::uint32_t kCallback = WM_USER + 1;
constexpr std::uint32_t kAll = NIF_MESSAGE | NIF_ICON | NIF_TIP;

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
  NotifyIconData Record(std::uint32_t flags, const std::string& tip, const QIcon* icon,
                        std::uint32_t id = 0) {
    NotifyIconData data;
    data.hWnd = window_;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = kCallback;
    data.hIcon = reinterpret_cast<IconHandle>(icon);
    std::memcpy(data.szTip.data(), tip.c_str(), std::min(tip.size() + 1, data.szTip.size()));
    return data;
  }

  fakes::EventLog log_;
  fakes::FakeApplication app_{log_};
  QtMessageWindows windows_{app_};
  std::vector<WindowMessage> received_;
  WindowHandle window_ =
      windows_.AllocateHWnd([this](WindowMessage& m) { received_.push_back(m); });
  QtNotificationArea area_{windows_};
  QIcon red_ = SolidIcon(Qt::red);
  QIcon blue_ = SolidIcon(Qt::blue);
};

TEST_F(QtNotificationAreaTest, AddShowsTheIconWithItsPictureAndDecodedTip) {
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll,
                                                          "Quillop 1.60\xDF"
                                                          "1",
                                                          &red_)));
  const QSystemTrayIcon* icon = area_.Find(window_, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Quillop 1.60\u00DF"
                                            "1"));
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::red).rgb());
  EXPECT_EQ(icon->contextMenu(), nullptr);  // so right clicks arrive as Context
}

TEST_F(QtNotificationAreaTest, AddWithoutPictureShowsAnEmptySlot) {
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "", nullptr)));
  const QSystemTrayIcon* icon = area_.Find(window_, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(qAlpha(CentreOf(*icon)), 0);
  EXPECT_TRUE(icon->toolTip().isEmpty());
}

TEST_F(QtNotificationAreaTest, ModifyChangesOnlyWhatItsFlagsName) {
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "first", nullptr)));
  const QSystemTrayIcon* icon = area_.Find(window_, 0);

  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Modify, Record(kAll, "second", &red_)));
  EXPECT_EQ(icon->toolTip(), "second");
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::red).rgb());

  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Modify, Record(NIF_TIP, "third", &blue_)));
  EXPECT_EQ(icon->toolTip(), "third");
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::red).rgb());

  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Modify, Record(NIF_ICON, "ignored", &blue_)));
  EXPECT_EQ(icon->toolTip(), "third");
  EXPECT_EQ(CentreOf(*icon), QColor(Qt::blue).rgb());
}

TEST_F(QtNotificationAreaTest, AnswersAsTheShellDoesForKnownAndUnknownIcons) {
  EXPECT_FALSE(area_.ShellNotifyIcon(NotifyOp::Modify, Record(kAll, "x", nullptr)));
  EXPECT_FALSE(area_.ShellNotifyIcon(NotifyOp::Delete, Record(kAll, "x", nullptr)));
  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "x", nullptr)));
  EXPECT_FALSE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "x", nullptr)));    // duplicate
  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "x", nullptr, 1)));  // other id
  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Delete, Record(0, "", nullptr)));
  EXPECT_EQ(area_.Find(window_, 0), nullptr);
  EXPECT_NE(area_.Find(window_, 1), nullptr);
  EXPECT_FALSE(area_.ShellNotifyIcon(NotifyOp::Modify, Record(kAll, "x", nullptr)));
  EXPECT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "again", nullptr)));
}

TEST_F(QtNotificationAreaTest, TipWithoutTerminatorStopsAtTheEndOfItsField) {
  NotifyIconData data = Record(kAll, "", nullptr);
  data.szTip.fill('x');
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, data));
  EXPECT_EQ(area_.Find(window_, 0)->toolTip(), QString(64, QLatin1Char('x')));
}

TEST_F(QtNotificationAreaTest, MouseActivityIsPostedAsTheCallbackMessage) {
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(kAll, "tip", nullptr, 3)));
  QSystemTrayIcon* icon = area_.Find(window_, 3);
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    std::intptr_t lParam;  // 0: nothing is posted
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, WM_LBUTTONUP},
      {QSystemTrayIcon::DoubleClick, WM_LBUTTONDBLCLK},
      {QSystemTrayIcon::Context, WM_RBUTTONUP},
      {QSystemTrayIcon::MiddleClick, 0},
      {QSystemTrayIcon::Unknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    received_.clear();
    emit icon->activated(c.reason);
    EXPECT_TRUE(received_.empty());  // posted, not sent
    QCoreApplication::processEvents();
    if (c.lParam == 0) {
      EXPECT_TRUE(received_.empty());
      continue;
    }
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].Msg, kCallback);
    EXPECT_EQ(received_[0].WParam, 3u);
    EXPECT_EQ(received_[0].LParam, c.lParam);
  }
}

TEST_F(QtNotificationAreaTest, IconWithoutCallbackMessageReportsNothing) {
  ASSERT_TRUE(area_.ShellNotifyIcon(NotifyOp::Add, Record(NIF_ICON | NIF_TIP, "tip", nullptr)));
  emit area_.Find(window_, 0)->activated(QSystemTrayIcon::Trigger);
  QCoreApplication::processEvents();
  EXPECT_TRUE(received_.empty());
}

}  // namespace
}  // namespace quillop::platform

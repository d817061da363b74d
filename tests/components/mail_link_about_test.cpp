// The about panel's mail link and texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "components/about_mail_link.h"
#include "components/about_texts.h"
#include "components/mail_link.h"
#include "fakes/fake_cursor_table.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

TEST(AboutMailLinkTest, CarriesTheDesignSettings) {
  fakes::FakePlatform fake;
  fakes::FakeCursorTable cursors;
  QWidget panel;
  MailLink link(fake.platform, cursors, &panel);
  ConfigureAboutMailLink(link);

  EXPECT_EQ(link.objectName(), "Mailit");
  EXPECT_EQ(link.MailTo(), ContactAddress());
  EXPECT_EQ(link.text().toStdString(), ContactAddress());
  EXPECT_EQ(link.ColorLeave(), clNavy);
  EXPECT_EQ(link.ColorEnter(), clBlue);
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(link.Hint(), "Click here to send the author an e-mail");
  EXPECT_EQ(link.toolTip(), "Click here to send the author an e-mail");
  EXPECT_TRUE(link.ShowHint());
  EXPECT_EQ(link.MailHint(), "Click here to send the author an e-mail");
  EXPECT_TRUE(link.ShowHint());
  EXPECT_EQ(link.Cursor(), 0);
  EXPECT_EQ(link.MailSubject(), "");
  // The desktop's font, as the rest of the window.
  EXPECT_FALSE(link.testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(link.font(), QApplication::font());
  // Not clipped: the label fits its text.
  EXPECT_GE(link.width(), link.fontMetrics().horizontalAdvance(link.text()));
}

}  // namespace
}  // namespace quillop

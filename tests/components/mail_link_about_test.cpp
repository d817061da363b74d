// The about panel's mail link and texts.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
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
  EXPECT_EQ(link.pos(), QPoint(242, 32));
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
  EXPECT_EQ(link.font().family(), "Arial");
  EXPECT_EQ(link.font().pixelSize(), 11);
  // Not clipped: the label fits its text.
  EXPECT_GE(link.width(), link.fontMetrics().horizontalAdvance(link.text()));
}

// The panel's labels use the windows' 11-pixel sans font.
QFont PanelFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

TEST(AboutTextsTest, FitTheirLabels) {
  const QFontMetrics metrics(PanelFont());
  // Label11 ends where the mail link begins; Label10 spans the panel.
  EXPECT_LE(metrics.horizontalAdvance(kAboutCreditLine), 197);
  EXPECT_LE(metrics.horizontalAdvance(kAboutRightsNotice), 377);
}

}  // namespace
}  // namespace quillop

// The about panel's mail link and texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "components/about_mail_link.h"
#include "components/about_texts.h"
#include "components/mail_link.h"
#include "fakes/fake_platform.h"

namespace quillop {
namespace {

TEST(AboutMailLinkTest, CarriesTheContactAddressColoursAndHint) {
  fakes::FakePlatform fake;
  QWidget panel;
  MailLink link(fake.platform, &panel);
  ConfigureAboutMailLink(link);

  EXPECT_EQ(link.objectName(), "Mailit");
  EXPECT_EQ(link.Address(), ContactAddress());
  EXPECT_EQ(link.text().toStdString(), ContactAddress());
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(link.toolTip(), "Click here to send the author an e-mail");
  EXPECT_EQ(link.Subject(), "");
  EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
  // The desktop's font, as the rest of the window.
  EXPECT_FALSE(link.testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(link.font(), QApplication::font());
}

}  // namespace
}  // namespace quillop

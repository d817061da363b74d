// The readable-colour rule on a table of light and dark backgrounds, and a label that follows
// its palette.

#include "platform/qt/readable_color.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace quillop::platform {
namespace {

const QColor kNavy{0, 0, 128};
const QColor kMaroon{128, 0, 0};
const QColor kBlue{0, 0, 255};

struct Background {
  const char* name;
  QColor color;
  // True where the design colours must be lightened, false where they must stay exactly as they
  // are.
  bool dark;
};

// The switch from light to dark lies between grey 90 and grey 128. Mid grey counts as light, so
// blue stays unchanged there although its contrast is only about 0.266 / 0.122 = 2.2.
const Background kBackgrounds[] = {
    {"white base", QColor(255, 255, 255), false},
    {"classic button face", QColor(212, 208, 200), false},
    {"Fusion window", QColor(239, 239, 239), false},
    {"Adwaita window", QColor(246, 245, 244), false},
    {"mid grey", QColor(128, 128, 128), false},
    {"Adwaita dark window", QColor(53, 53, 53), true},
    {"Adwaita dark base", QColor(45, 45, 45), true},
    {"Breeze dark window", QColor(49, 54, 59), true},
    {"dark blue", QColor(20, 30, 70), true},
    {"dark red", QColor(70, 20, 20), true},
    {"dim grey", QColor(90, 90, 90), true},
    {"black", QColor(0, 0, 0), true},
};

// The ratio is (lighter + 0.05) / (darker + 0.05): black and white give 1.05 / 0.05 = 21, and a
// colour with itself gives 1. The greys 0x77 and 0x76 are neighbours on either side of 4.5, so a
// small error in the luminance curve would show. Swapping the arguments must change nothing.
TEST(ContrastRatioTest, MatchesTheWcagReferenceValues) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kNavy, kNavy), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::white, QColor(0x76, 0x76, 0x76)), 4.54, 0.01);
  EXPECT_DOUBLE_EQ(ContrastRatio(kMaroon, Qt::white), ContrastRatio(Qt::white, kMaroon));
}

TEST(ReadableTextColorTest, KeepsDesignColoursOnLightAndLightensThemOnDark) {
  for (const QColor& wanted : {kNavy, kMaroon, kBlue}) {
    for (const Background& bg : kBackgrounds) {
      SCOPED_TRACE(std::string(bg.name) + " / " + wanted.name().toStdString());
      const QColor drawn = ReadableTextColor(wanted, bg.color);
      if (!bg.dark) {
        EXPECT_EQ(drawn, wanted);
        continue;
      }
      // Badly readable as designed, readable as drawn, and still of the design's hue.
      EXPECT_LT(ContrastRatio(wanted, bg.color), kMinimumTextContrast);
      EXPECT_GE(ContrastRatio(drawn, bg.color), kMinimumTextContrast);
      EXPECT_GT(RelativeLuminance(drawn), RelativeLuminance(wanted));
      EXPECT_NE(drawn, QColor(Qt::white)) << "a tint, not white";
      // Maroon has only a red part, navy and blue only a blue one, so comparing these two channels
      // tells whether the hue survived the lightening.
      if (wanted == kMaroon) {
        EXPECT_GT(drawn.red(), drawn.blue());
      } else {
        EXPECT_GT(drawn.blue(), drawn.red());
      }
    }
  }
}

TEST(ReadableTextColorTest, LeavesAColourThatIsAlreadyReadableOnDark) {
  const QColor pale(200, 200, 255);
  // Makes sure of the premise: if pale were not readable here, the next check would ask for the
  // wrong result.
  ASSERT_GE(ContrastRatio(pale, QColor(53, 53, 53)), kMinimumTextContrast);
  EXPECT_EQ(ReadableTextColor(pale, QColor(53, 53, 53)), pale);
}

// Sets both background roles to one colour, so the expected text colour does not depend on which
// of them is consulted.
QPalette PaletteWithWindow(const QColor& window) {
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::Base, window);
  return p;
}

TEST(FixedTextColorTest, FollowsTheBackgroundWhenThePaletteChanges) {
  QWidget panel;
  panel.setPalette(PaletteWithWindow(QColor(239, 239, 239)));
  auto* label = new QLabel(QStringLiteral("text"), &panel);
  auto* color = new FixedTextColor(*label, kNavy);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), kNavy);
  EXPECT_EQ(label->palette().color(QPalette::Text), kNavy);

  const QColor dark(53, 53, 53);
  // Only the panel's palette changes. The label's text has to follow through the inherited change,
  // without a call on color.
  panel.setPalette(PaletteWithWindow(dark));
  // Fixing the text colour must not pin the label's other roles; a Window colour stuck at the old
  // light grey would have the text judged against the wrong background.
  EXPECT_EQ(label->palette().color(QPalette::Window), dark) << "inherited";
  EXPECT_EQ(label->palette().color(QPalette::WindowText), ReadableTextColor(kNavy, dark));
  EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText), dark),
            kMinimumTextContrast);

  // A new colour takes effect at once, against the background now in force.
  color->SetColor(kMaroon);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), ReadableTextColor(kMaroon, dark));

  // On white the exact maroon is back, so the drawn colour has to be worked out from the wanted
  // one each time and not from the tint drawn last.
  panel.setPalette(PaletteWithWindow(Qt::white));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), kMaroon);
}

}  // namespace
}  // namespace quillop::platform

// The main window's fixed text colours across a theme switch while the program runs: lighter
// and readable on a dark palette, the design colours again on a light one.

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <string>

#include "main_window_fixture.h"
#include "platform/qt/readable_color.h"

namespace quillop::testing {
namespace {

const QColor kDarkWindow(53, 53, 53);

// A colour as #rrggbb, for comparisons that print readably.
std::string Hex(const QColor& color) { return color.name().toStdString(); }

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, kDarkWindow);
  p.setColor(QPalette::Base, QColor(45, 45, 45));
  p.setColor(QPalette::Button, kDarkWindow);
  p.setColor(QPalette::WindowText, QColor(238, 238, 236));
  p.setColor(QPalette::Text, QColor(238, 238, 236));
  p.setColor(QPalette::ButtonText, QColor(238, 238, 236));
  return p;
}

// The application palette as it was before the test, again afterwards.
class SavedAppPalette {
 public:
  SavedAppPalette() : saved_(QApplication::palette()) {}
  ~SavedAppPalette() { QApplication::setPalette(saved_); }
  SavedAppPalette(const SavedAppPalette&) = delete;
  SavedAppPalette& operator=(const SavedAppPalette&) = delete;
  const QPalette& Palette() const { return saved_; }

 private:
  QPalette saved_;
};

// The two ways a theme switch reaches the window.
struct ThemeSwitch {
  const char* name;
  void (*apply)(QWidget& window, const QPalette& palette);
};
const ThemeSwitch kThemeSwitches[] = {
    // What the desktop does. Qt posts the change to each window, which hands it on to its
    // children; delivered here as the event loop would.
    {"application palette",
     [](QWidget&, const QPalette& palette) {
       QApplication::setPalette(palette);
       QCoreApplication::sendPostedEvents();
     }},
    {"window palette",
     [](QWidget& window, const QPalette& palette) { window.setPalette(palette); }},
};

struct FixedColour {
  const char* label;
  QColor design;
};
const FixedColour kFixedColours[] = {{"LastTagline", QColor(0, 0, 128)},
                                     {"Label9", QColor(128, 0, 0)},
                                     {"Warning32000", QColor(128, 0, 0)},
                                     {"Mailit", QColor(0, 0, 128)}};

// The highest contrast of a widget's drawn pixels against its most frequent colour (the
// background it is drawn on).
struct Drawn {
  QColor background;
  double contrast = 1;
};
Drawn MeasureDrawn(QWidget* w) {
  const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  Drawn drawn{QColor(background), 1};
  for (const auto& [rgb, count] : counts) {
    drawn.contrast =
        std::max(drawn.contrast, platform::ContrastRatio(QColor(rgb), QColor(background)));
  }
  return drawn;
}

class MainWindowThemeTest : public ShellTest {
 protected:
  // A window with every fixed colour in use: a tagline in the status line and the warning of
  // a full list, on a page not in view.
  void CreateWindowWithText(bool shown) {
    DestroyWindows();
    CreateWindows(/*runStart=*/false);
    std::string bytes;
    for (int i = 0; i < kTaglineListCap; ++i) bytes += "t\r\n";
    WriteFile("tags.txt", bytes);
    settings.Tagfile = Path("tags.txt");
    form->ReadTaglines();
    Find<QLabel>("LastTagline")->setText(QStringLiteral("WWW tagline MMM"));
    if (shown) form->show();
  }

  void ExpectReadableOnDark() {
    for (const FixedColour& row : kFixedColours) {
      SCOPED_TRACE(row.label);
      auto* label = Find<QLabel>(row.label);
      const QColor text = label->palette().color(QPalette::WindowText);
      const QColor background = label->palette().color(label->backgroundRole());
      EXPECT_EQ(Hex(background), Hex(kDarkWindow)) << "the dark palette reached the label";
      EXPECT_NE(Hex(text), Hex(row.design));
      EXPECT_GE(platform::ContrastRatio(text, background), platform::kMinimumTextContrast);
      // As drawn: the text's pixels against the pixels around it.
      const Drawn drawn = MeasureDrawn(label);
      EXPECT_EQ(Hex(drawn.background), Hex(background));
      EXPECT_GE(drawn.contrast, platform::kMinimumTextContrast);
    }
  }

  void ExpectDesignColoursOn(const QColor& lightWindow) {
    for (const FixedColour& row : kFixedColours) {
      SCOPED_TRACE(row.label);
      auto* label = Find<QLabel>(row.label);
      EXPECT_EQ(Hex(label->palette().color(label->backgroundRole())), Hex(lightWindow));
      EXPECT_EQ(Hex(label->palette().color(QPalette::WindowText)), Hex(row.design));
      EXPECT_EQ(Hex(label->palette().color(QPalette::Text)), Hex(row.design));
    }
  }

  SavedAppPalette appPalette_;
};

TEST_F(MainWindowThemeTest, FixedColoursFollowASwitchToDarkAndBackToLight) {
  const QPalette light = appPalette_.Palette();
  for (const ThemeSwitch& themeSwitch : kThemeSwitches) {
    // A window started minimised has never been shown when the theme changes.
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(std::string(themeSwitch.name) + (shown ? ", shown" : ", never shown"));
      CreateWindowWithText(shown);
      ExpectDesignColoursOn(light.color(QPalette::Window));

      themeSwitch.apply(*form, DarkPalette());
      ExpectReadableOnDark();

      themeSwitch.apply(*form, light);
      ExpectDesignColoursOn(light.color(QPalette::Window));
    }
  }
}

}  // namespace
}  // namespace quillop::testing

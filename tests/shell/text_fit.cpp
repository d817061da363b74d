/*
 * Compares the pixels a text needs in its control's font with the pixels the control or its style
 * leaves for it. ExpectNoTextClipped runs five passes over the window's descendants, one for each
 * kind of control, and they all measure through Needed and NeededHeight, which round up. The
 * passes use EXPECT, so one run reports every text that does not fit, and the trace names the
 * control or the caption. Hidden labels and buttons are skipped, so the window has to be shown and
 * laid out before the call.
 */
#include "text_fit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>
#include <cmath>
#include <string>

namespace quillop::testing {
namespace {

// Room a push or tool button keeps between its text and its edges: bevel and focus frame.
constexpr int kButtonTextMargin = 4;

// Whole pixels the text takes across; a fraction of a pixel counts as one, since the last
// glyph would lose it.
int Needed(const QFontMetricsF& metrics, const QString& text) {
  // The mnemonic flag leaves the marking ampersand out of the width, so "&File" is measured as
  // "File". A width of 41.2 becomes 42.
  return static_cast<int>(std::ceil(metrics.size(Qt::TextShowMnemonic, text).width()));
}
int NeededHeight(const QFontMetricsF& metrics) {
  // Height of one line in this font, whatever the text. A label with several lines is therefore
  // checked for height by its size hint.
  return static_cast<int>(std::ceil(metrics.height()));
}

// Many child widgets have no object name; the class name still tells a reader of the failure where
// to look.
std::string NameOf(const QObject* object) {
  return object->objectName().isEmpty() ? object->metaObject()->className()
                                        : object->objectName().toStdString();
}

void ExpectLabelsFit(QWidget& window) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text().isEmpty() || !label->isVisible()) continue;
    SCOPED_TRACE(NameOf(label));
    const QFontMetricsF metrics(label->font(), label);
    const int margin = label->margin();
    // contentsRect() already leaves out the frame; the label's own margin comes off on all four
    // sides. A contents width of 100 with a margin of 2 leaves 96 for the text.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    EXPECT_LE(Needed(metrics, label->text()), room.width());
    EXPECT_LE(NeededHeight(metrics), room.height());
    // The size hint also takes in the frame, the indent and any further lines, which the
    // measurements above do not.
    EXPECT_LE(label->sizeHint().width(), label->width());
    EXPECT_LE(label->sizeHint().height(), label->height());
  }
}

void ExpectButtonsFit(QWidget& window) {
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty() || !button->isVisible()) continue;
    SCOPED_TRACE(NameOf(button));
    const QFontMetricsF metrics(button->font(), button);
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
      // The indicator and its spacing come first; the size hint holds exactly those and the text.
      EXPECT_LE(button->sizeHint().width(), button->width());
    } else {
      // The margin counts on both sides, so a text of 40 pixels needs a button at least 48 wide.
      EXPECT_LE(Needed(metrics, button->text()) + 2 * kButtonTextMargin, button->width());
    }
    EXPECT_LE(NeededHeight(metrics), button->height());
  }
}

void ExpectTabCaptionsFit(QWidget& window) {
  for (QTabBar* bar : window.findChildren<QTabBar*>()) {
    const QFontMetricsF metrics(bar->font(), bar);
    // The style's room beside a caption; a tab narrower than caption plus room elides it.
    const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
      SCOPED_TRACE(bar->tabText(i).toStdString());
      EXPECT_LE(Needed(metrics, bar->tabText(i)) + room, bar->tabRect(i).width());
      EXPECT_LE(NeededHeight(metrics), bar->tabRect(i).height());
    }
  }
}

void ExpectComboItemsFit(QWidget& window) {
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    SCOPED_TRACE(NameOf(box));
    // The style places the edit field from these options: a frame or an editable box changes the
    // rectangle, and the arrow's part is left out of it. A default option would describe some
    // other box.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    const QFontMetricsF metrics(box->font(), box);
    // Checks each item, not just the current one, because any of them can be chosen and then has
    // to fit the closed box.
    for (int i = 0; i < box->count(); ++i) {
      EXPECT_LE(Needed(metrics, box->itemText(i)), field.width()) << box->itemText(i).toStdString();
    }
    EXPECT_LE(NeededHeight(metrics), field.height());
  }
}

void ExpectMenuItemsFit(QWidget& window) {
  for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
    const QFontMetricsF metrics(bar->font(), bar);
    for (QAction* item : bar->actions()) {
      SCOPED_TRACE(item->text().toStdString());
      EXPECT_LE(Needed(metrics, item->text()), bar->actionGeometry(item).width());
    }
  }
  // Finds the menus that belong to the window even while they are closed; actionGeometry() gives
  // the place an item would take.
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    const QFontMetricsF metrics(menu->font(), menu);
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      SCOPED_TRACE(item->text().toStdString());
      EXPECT_LE(Needed(metrics, item->text()), menu->actionGeometry(item).width());
    }
  }
}

}  // namespace

void ExpectDrawnAtTheRequestedScale(const QWidget& window) {
  if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
  bool valid = false;
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&valid);
  ASSERT_TRUE(valid) << "QT_SCALE_FACTOR is a number";
  EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), scale) << "the scale reached the window";
}

void ExpectNoTextClipped(QWidget& window) {
  ExpectLabelsFit(window);
  ExpectButtonsFit(window);
  ExpectTabCaptionsFit(window);
  ExpectComboItemsFit(window);
  ExpectMenuItemsFit(window);
}

}  // namespace quillop::testing

// The cursor table on Qt with the program's hand cursor.

#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <set>

#include "platform/qt/qt_cursor_table.h"

namespace quillop {
namespace {

// Checks how a cursor gets from a resource name to a widget: LoadCursor() turns the name into a
// handle, SetCursor() registers the handle under a number, and BindControl() ties a widget to that
// number. Binding and registering may come in either order. ShowsHand() tests the attribute as
// well as the shape, because a child widget without a cursor of its own reports its parent's.
bool ShowsHand(const QWidget& control) {
  return control.testAttribute(Qt::WA_SetCursor) && control.cursor().shape() == Qt::BitmapCursor;
}

TEST(QtCursorTableTest, HandIsA32PixelTwoColourPictureWithTheHotSpotOnTheFingerTip) {
  platform::QtCursorTable table;
  const platform::CursorHandle hand = table.LoadCursor("CRHANDPTN");
  ASSERT_NE(hand, 0u);
  EXPECT_EQ(table.LoadCursor("CRHANDPTN"), hand);

  QWidget control;
  table.SetCursor(5, hand);
  table.BindControl(control, 5);
  const QCursor shown = control.cursor();
  ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(0, 0));

  const QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.size(), QSize(32, 32));
  EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 0, 0, 255));  // the tip's outline
  std::set<QRgb> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb p = picture.pixel(x, y);
      // A fully transparent pixel may still carry colour bits, so they all count as one value, 0;
      // otherwise the set could hold more than the three expected entries.
      colours.insert(qAlpha(p) == 0 ? 0u : p);
    }
  }
  EXPECT_EQ(colours, (std::set<QRgb>{0u, qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255)}));
}

TEST(QtCursorTableTest, MissingResourceLoadsAsZero) {
  platform::QtCursorTable table;
  EXPECT_EQ(table.LoadCursor("NOSUCHCURSOR"), 0u);
  EXPECT_EQ(table.LoadCursor(""), 0u);
}

TEST(QtCursorTableTest, BoundControlsFollowRegistrationsUnderTheirNumber) {
  platform::QtCursorTable table;
  const platform::CursorHandle hand = table.LoadCursor("CRHANDPTN");
  // Declared before its children so that they are destroyed first; a parent destroyed earlier
  // would delete these stack objects itself.
  QWidget parent;
  QWidget one(&parent), two(&parent);
  table.BindControl(one, 1);
  table.BindControl(two, 2);
  EXPECT_FALSE(ShowsHand(one));

  table.SetCursor(1, hand);
  EXPECT_TRUE(ShowsHand(one));
  EXPECT_FALSE(ShowsHand(two));
  EXPECT_EQ(table.Cursor(1), hand);

  table.BindControl(one, 2);  // rebinding leaves the old number
  EXPECT_FALSE(ShowsHand(one));
  table.BindControl(one, 1);
  EXPECT_TRUE(ShowsHand(one));

  table.SetCursor(1, 0);
  EXPECT_EQ(table.Cursor(1), 0u);
  EXPECT_FALSE(ShowsHand(one));
  // Registering 0 takes the widget's own cursor away rather than giving it an arrow, so it follows
  // its parent again.
  EXPECT_FALSE(one.testAttribute(Qt::WA_SetCursor));
}

TEST(QtCursorTableTest, ADestroyedControlIsForgotten) {
  platform::QtCursorTable table;
  const platform::CursorHandle hand = table.LoadCursor("CRHANDPTN");
  auto gone = std::make_unique<QWidget>();
  table.BindControl(*gone, 1);
  gone.reset();
  table.SetCursor(1, hand);  // must not touch the destroyed control
  QWidget kept;
  table.BindControl(kept, 1);
  EXPECT_TRUE(ShowsHand(kept));
}

}  // namespace
}  // namespace quillop

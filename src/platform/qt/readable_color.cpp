#include "platform/qt/readable_color.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillop::platform {
namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Where black and white text have the same contrast: (L + 0.05)^2 = 0.05 * 1.05.
const double kDarkBelow = std::sqrt(0.05 * 1.05) - 0.05;

QColor TowardsWhite(const QColor& color, int step) {
  const auto mix = [step](int c) { return c + ((255 - c) * step + 127) / 255; };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

}  // namespace

double RelativeLuminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColor(const QColor& wanted, const QColor& background) {
  if (RelativeLuminance(background) >= kDarkBelow) return wanted;
  const QColor rgb = wanted.toRgb();
  // The least tint keeps the colour's hue recognisable; full white always passes here.
  for (int step = 0; step < 255; ++step) {
    const QColor tint = TowardsWhite(rgb, step);
    // Aimed above the minimum: thin anti-aliased strokes never reach the full colour.
    if (ContrastRatio(tint, background) >= kMinimumTextContrast + 0.5) return tint;
  }
  return QColor(Qt::white);
}

FixedTextColor::FixedTextColor(QWidget& widget, const QColor& wanted)
    : QObject(&widget), widget_(widget), wanted_(wanted) {
  widget_.installEventFilter(this);
  Apply();
}

void FixedTextColor::SetColor(const QColor& wanted) {
  wanted_ = wanted;
  Apply();
}

bool FixedTextColor::eventFilter(QObject* watched, QEvent* event) {
  // Every new background reaches the widget as a PaletteChange once its palette is the new one:
  // from its window, its parent or the application (which posts the change to each window, and
  // the window hands it on). ApplicationPaletteChange is no such moment: a filter sees it before
  // the widget has taken the new palette. Setting the text colour sends one more
  // PaletteChange, which then finds nothing to change.
  if (watched == &widget_ && event->type() == QEvent::PaletteChange) Apply();
  return false;
}

void FixedTextColor::Apply() {
  const QColor color =
      ReadableTextColor(wanted_, widget_.palette().color(widget_.backgroundRole()));
  QPalette colours = widget_.palette();
  if (colours.color(QPalette::WindowText) == color && colours.color(QPalette::Text) == color &&
      colours.isBrushSet(QPalette::Active, QPalette::WindowText)) {
    return;
  }
  // Only these two roles are the widget's own; the rest keeps following the theme.
  QPalette own;
  own.setResolveMask(0);
  own.setColor(QPalette::WindowText, color);
  own.setColor(QPalette::Text, color);
  widget_.setPalette(own);
}

}  // namespace quillop::platform

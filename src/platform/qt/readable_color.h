#pragma once
// Fixed text colours that stay readable: a design colour holds on a light background; on a
// dark one (where white reads better than black) it becomes the nearest lighter tint that
// reaches the WCAG contrast of 4.5:1 for normal text.

#include <QColor>
#include <QObject>

class QWidget;

namespace quillop::platform {

inline constexpr double kMinimumTextContrast = 4.5;

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);

// The colour to draw `wanted` text in on `background`.
QColor ReadableTextColor(const QColor& wanted, const QColor& background);

// Keeps a widget's text (WindowText and Text) in the readable form of one colour against its
// own background, again whenever its palette changes (a theme switch while running, whether set
// on the application or on the window).
// Owned by the widget.
class FixedTextColor final : public QObject {
 public:
  FixedTextColor(QWidget& widget, const QColor& wanted);
  void SetColor(const QColor& wanted);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();

  QWidget& widget_;
  QColor wanted_;
};

}  // namespace quillop::platform

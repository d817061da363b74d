#pragma once
// Labels that keep fitting their text when a style sheet, the font or the scale changes after
// they were placed, and the font given to every widget of a window.

#include <QLabel>
#include <QRect>

namespace quillop::platform {

class FittedLabel final : public QLabel {
 public:
  enum class Fit {
    ToText,         // the size follows the text, the top left corner stays
    AtLeastDesign,  // the design size, grown where the text needs more
    DesignWidth     // the design width (longer text is cut), the height grown as needed
  };

  FittedLabel(QWidget* parent, Fit fit);
  // The design place; the label is then fitted around it, growing away from the anchor's edge
  // (both ways from its centre for AlignHCenter) and both ways from its vertical centre.
  void SetDesignGeometry(const QRect& geometry, Qt::Alignment anchor = Qt::AlignLeft);
  // Fits again, for text set after placing.
  void FitToText();

 protected:
  bool event(QEvent* event) override;

 private:
  Fit fit_;
  QRect design_;
  Qt::Alignment anchor_ = Qt::AlignLeft;
};

// The font set on the window and on each widget in it that has no font of its own, so a style
// sheet rule for one kind of widget (which stops inheritance from the window) leaves it as
// designed.
void SetFontOnWidgets(QWidget& window, const QFont& font);

}  // namespace quillop::platform

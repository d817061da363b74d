#pragma once
// A one-line label for text of any length, such as a tagline: what does not fit ends in "…",
// and the whole text is its tooltip then. Screen readers get the whole text (text()).

#include <QLabel>

namespace quillop::platform {

class ElidingLabel final : public QLabel {
 public:
  explicit ElidingLabel(QWidget* parent = nullptr);

  // The text as drawn at the label's present width.
  QString ShownText() const;
  bool IsElided() const { return ShownText() != text(); }

  // Any width will do: the text gives way, not the window.
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillop::platform

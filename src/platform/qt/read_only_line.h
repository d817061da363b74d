#pragma once
// A line the user reads but does not type into (a file name chosen with a button). It is drawn
// on the window's background rather than an input field's, so it does not invite typing or
// pasting; it still takes the focus, so the keyboard can select and copy it and screen readers
// read it.

#include <QLineEdit>

namespace quillop::platform {

class ReadOnlyLine final : public QLineEdit {
 public:
  explicit ReadOnlyLine(QWidget* parent = nullptr);

 protected:
  // Drawn from the palette at each paint, so the look follows a change of theme.
  void initStyleOption(QStyleOptionFrame* option) const override;
};

}  // namespace quillop::platform

/*
 * Gives a read-only line edit the window's background at paint time.
 */
#include "platform/qt/read_only_line.h"

#include <QPalette>
#include <QStyleOptionFrame>

namespace quillop::platform {

ReadOnlyLine::ReadOnlyLine(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void ReadOnlyLine::initStyleOption(QStyleOptionFrame* option) const {
  QLineEdit::initStyleOption(option);
  // Only the option's copy of the palette changes, so the widget's own stays untouched.
  option->palette.setBrush(QPalette::Base, option->palette.brush(QPalette::Window));
}

}  // namespace quillop::platform

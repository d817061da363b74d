#pragma once
// Keeps a window off the taskbar and the pager at every show: a window manager may drop the
// state while the window is hidden. The hook belongs to the window it watches.

#include <QObject>

class QWidget;

namespace quillop {

class OffTaskbar final : public QObject {
 public:
  // Becomes a child of window and watches it; create it with new and forget it.
  explicit OffTaskbar(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quillop

#include "platform/qt/qt_application_object.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/show_in_front.h"
#include "platform/qt/text_codec.h"

namespace quillop::platform {

QtApplicationObject::QtApplicationObject(QtApplication& app, WindowPreparer prepareWindow)
    : app_(app), window_(std::make_unique<QWidget>(nullptr, Qt::Tool)) {
  window_->setObjectName(QStringLiteral("ApplicationWindow"));
  // Native now, so the preparer gets its id although it is never shown.
  const WId id = window_->winId();
  if (prepareWindow) prepareWindow(id);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window_.get(),
                   [this] { TrackActiveWindow(); });
}

QtApplicationObject::~QtApplicationObject() = default;

void QtApplicationObject::SetTitle(const std::string& title) {
  title_ = title;
  window_->setWindowTitle(DecodeBytes(title));
}

void QtApplicationObject::Terminate() { app_.RequestQuit(); }

bool QtApplicationObject::Terminated() const { return app_.QuitRequested(); }

void QtApplicationObject::ProcessMessages() { QCoreApplication::processEvents(); }

void QtApplicationObject::HandleException(const std::exception& error) {
  ShowErrorBox(title_, std::string(error.what()) + ".", BoxOwner());
}

void QtApplicationObject::BringToFront() {
  // An open box comes first: the program's other windows wait for it.
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = lastActive_;
  if (!window || window == window_.get() || !window->isVisible() || !window->isEnabled()) {
    return;
  }
  ShowInFront(*window);
}

QWidget* QtApplicationObject::BoxOwner() const {
  for (QWidget* window :
       {QApplication::activeWindow(), QApplication::activeModalWidget(), lastActive_.data()}) {
    // A box owned by a minimised window would stay out of sight with it.
    if (window && window != window_.get() && window->isVisible() && !window->isMinimized()) {
      return window;
    }
  }
  return nullptr;
}

void QtApplicationObject::TrackActiveWindow() {
  // Focus moving to another program leaves the last active window as it was. A box does not
  // count: while it is open it comes first anyway, and once it is closed the window it
  // belonged to is the one active last again.
  QWidget* active = QApplication::activeWindow();
  if (active && !active->isModal()) lastActive_ = active;
}

}  // namespace quillop::platform

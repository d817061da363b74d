#include "platform/qt/qt_application_object.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/text_codec.h"

namespace quillop::platform {

QtApplicationObject::QtApplicationObject(QtApplication& app, WindowPreparer prepareWindow)
    : app_(app), window_(std::make_unique<QWidget>(nullptr, Qt::Tool)) {
  window_->setObjectName(QStringLiteral("ApplicationWindow"));
  // Native now, so other copies can find it although it is never shown.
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
  ShowErrorBox(title_, std::string(error.what()) + ".");
}

WindowHandle QtApplicationObject::Handle() const {
  return static_cast<WindowHandle>(window_->winId());
}

// Makes a popup menu close when the user clicks elsewhere on the original platform. Qt's
// menus grab the pointer themselves, and a window that is never shown cannot be activated
// on X11, so there is nothing to do.
void QtApplicationObject::SetForegroundApplicationWindow() {}

void QtApplicationObject::BringToFront() {
  QWidget* window = lastActive_;
  if (!window || window == window_.get() || !window->isVisible() || !window->isEnabled()) {
    return;
  }
  window->raise();
  window->activateWindow();
}

Point QtApplicationObject::CursorPos() const {
  const QPoint pos = QCursor::pos();
  return {pos.x(), pos.y()};
}

void QtApplicationObject::TrackActiveWindow() {
  // Focus moving to another program leaves the last active window as it was.
  if (QWidget* active = QApplication::activeWindow()) lastActive_ = active;
}

}  // namespace quillop::platform

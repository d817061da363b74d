#include "platform/qt/qt_application_object.h"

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

void QtApplicationObject::BringToFront() {
  QWidget* window = lastActive_;
  if (!window || window == window_.get() || !window->isVisible() || !window->isEnabled()) {
    return;
  }
  window->raise();
  window->activateWindow();
}

void QtApplicationObject::TrackActiveWindow() {
  // Focus moving to another program leaves the last active window as it was.
  if (QWidget* active = QApplication::activeWindow()) lastActive_ = active;
}

}  // namespace quillop::platform

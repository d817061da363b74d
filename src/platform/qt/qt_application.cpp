#include "platform/qt/qt_application.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <stdexcept>

#include "platform/qt/termination_signals.h"
#include "platform/x11/display.h"

namespace quillop::platform {
namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

// The platform Qt will load: the variable's first entry, else xcb (set by the constructor).
QByteArray PlatformName() {
  const QByteArray value = qgetenv(kPlatformVariable);
  if (value.isEmpty()) return "xcb";
  return value.split(';').first().split(':').first();
}

int& PrepareEnvironment(int& argc) {
  // X11 or XWayland: the window list and activation of other copies need xcb.
  if (qgetenv(kPlatformVariable).isEmpty()) qputenv(kPlatformVariable, "xcb");
  // Read by the xcb platform when it names the first window, so it must be set before then.
  QCoreApplication::setApplicationName(QStringLiteral("quillop"));
  return argc;
}

}  // namespace

QtApplication::QtApplication(int& argc, char** argv)
    : QApplication(PrepareEnvironment(argc), argv) {
  // The program ends only through a quit request, never because its last visible window
  // (a message box while the main window is hidden) closed.
  setQuitOnLastWindowClosed(false);
  signals_ = std::make_unique<TerminationSignals>([this] { RequestQuit(); });
}

QtApplication::~QtApplication() = default;

bool QtApplication::DisplayAvailable() {
  if (PlatformName() != "xcb") return true;
  return X11DisplayReachable();
}

int QtApplication::exec() {
  auto* self = static_cast<QtApplication*>(instance());
  self->inExec_ = true;
  if (self->quitPending_) {
    self->quitPending_ = false;
    // Queued, so that what start-up left pending is handled first.
    QMetaObject::invokeMethod(
        self,
        [self] {
          if (self->inExec_) QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
  }
  const int result = QApplication::exec();
  self->inExec_ = false;
  self->quitPending_ = false;
  return result;
}

void QtApplication::RequestQuit() {
  quitRequested_ = true;
  // exit() outside the loop would end the next nested loop instead (a message box at
  // start-up), and a queued quit would be swallowed by it; so remember the request.
  if (inExec_) {
    QCoreApplication::exit(0);
  } else {
    quitPending_ = true;
  }
}

void QtApplication::SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

bool QtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportEscapedError(error);
  } catch (...) {
    ReportEscapedError(std::runtime_error("Unknown error"));
  }
  return false;
}

void QtApplication::ReportEscapedError(const std::exception& error) {
  if (errorHandler_) {
    errorHandler_(error);
  } else {
    qCritical("%s.", error.what());
  }
}

}  // namespace quillop::platform

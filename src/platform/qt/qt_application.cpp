#include "platform/qt/qt_application.h"

#include <sys/stat.h>
#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QThread>
#include <QtGlobal>
#include <cstdlib>
#include <stdexcept>

#include "platform/qt/termination_signals.h"
#include "platform/x11/display.h"

namespace quillop::platform {
namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

// The platform Qt will load: the variable's first entry.
QByteArray PlatformName() {
  return qgetenv(kPlatformVariable).split(';').first().split(':').first();
}

// Whether $WAYLAND_DISPLAY names a socket, as a Wayland client resolves it.
bool WaylandSocketNamed() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) return false;
  QByteArray path = name;
  if (!name.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    path = runtime + '/' + name;
  }
  struct stat status {};
  return ::stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Whether Qt's Wayland platform plugin is installed (a separate package on most systems).
bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

int& PrepareEnvironment(int& argc) {
  if (qgetenv(kPlatformVariable).isEmpty()) qputenv(kPlatformVariable, "xcb");
  // Read by the xcb platform when it names the first window (the class part of WM_CLASS,
  // capitalised as classes are), so it must be set before then; also the title a
  // StatusNotifierItem host shows for the icon.
  QCoreApplication::setApplicationName(QStringLiteral("Quillop"));
  // The Wayland app id: compositors find the desktop entry, and with it the icon, by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("quillop"));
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

bool QtApplication::ChooseDisplayPlatform() {
  if (qgetenv(kPlatformVariable).isEmpty()) {
    // X11 or XWayland first: there the program places its own menu at the icon and keeps its
    // windows off the taskbar. A Wayland session without XWayland runs natively.
    if (X11DisplayReachable()) {
      qputenv(kPlatformVariable, "xcb");
    } else if (WaylandSocketNamed() && WaylandPluginInstalled()) {
      qputenv(kPlatformVariable, "wayland");
    } else {
      return false;
    }
    return true;
  }
  return PlatformName() != "xcb" || X11DisplayReachable();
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
  // Before the loop runs, a queued quit would be swallowed by a nested loop (a message box at
  // start-up), so the request is remembered for the loop. A nested loop running now (the
  // request came while a start-up box is open) ends too: a session ending must not wait for
  // the user to answer it.
  if (inExec_) {
    QCoreApplication::exit(0);
  } else {
    quitPending_ = true;
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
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

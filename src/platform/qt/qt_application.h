#pragma once
// The program's QApplication: application name "Quillop" (the class part of WM_CLASS and the
// tray item's title), the platform chosen by ChooseDisplayPlatform, a quit request that is
// never lost, SIGTERM/SIGINT/SIGHUP as quit requests, and a safety net for exceptions thrown
// in event handlers.

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>

namespace quillop::platform {

class TerminationSignals;

class QtApplication : public QApplication {
  Q_OBJECT

 public:
  using ErrorHandler = std::function<void(const std::exception&)>;

  QtApplication(int& argc, char** argv);
  ~QtApplication() override;

  // Chooses the platform when QT_QPA_PLATFORM names none: xcb when an X display answers,
  // else wayland when $WAYLAND_DISPLAY names a socket and Qt's Wayland plugin is installed.
  // False when nothing can run (Qt would abort): no display, or xcb named and no X display.
  // Call before constructing the application.
  static bool ChooseDisplayPlatform();

  // Runs the message loop. Hides QApplication::exec so that a quit request made before the
  // loop runs (or consumed by a nested loop meanwhile) ends the loop as soon as it starts.
  static int exec();

  // Ends the message loop, nested loops included; before the loop runs, the loops running now
  // and the message loop as soon as it starts.
  // Returns at once.
  void RequestQuit();
  // True once a quit request was made, for the rest of the run.
  bool QuitRequested() const { return quitRequested_; }

  // Shows errors that escaped an event handler; without one they go to the log.
  void SetErrorHandler(ErrorHandler handler);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ReportEscapedError(const std::exception& error);

  ErrorHandler errorHandler_;
  std::unique_ptr<TerminationSignals> signals_;
  bool quitRequested_ = false;
  bool quitPending_ = false;  // requested while the loop was not running
  bool inExec_ = false;
};

}  // namespace quillop::platform

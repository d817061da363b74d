#pragma once
// The program's QApplication: application name "quillop" (the class part of WM_CLASS), the
// xcb platform unless QT_QPA_PLATFORM says otherwise, a quit request that is never lost,
// SIGTERM/SIGINT/SIGHUP as quit requests, and a safety net for exceptions thrown in event
// handlers.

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

  // False when the platform in use is xcb and no X display can be opened; Qt would abort.
  // Call before constructing the application.
  static bool DisplayAvailable();

  // Runs the message loop. Hides QApplication::exec so that a quit request made before the
  // loop runs (or consumed by a nested loop meanwhile) ends the loop as soon as it starts.
  static int exec();

  // Ends the message loop, nested loops included; before the loop runs, as soon as it starts.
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

#pragma once
// The application object on Qt: the title, the quit request, the default error handler, the
// application window (a never-shown native top-level window that carries the title), and
// which of the program's windows comes forward or owns a box.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/application.h"

namespace quillop::platform {

class QtApplication;

class QtApplicationObject final : public Application {
 public:
  // Called once with the application window's native id right after it is created, before
  // it gets its title.
  using WindowPreparer = std::function<void(WId)>;

  explicit QtApplicationObject(QtApplication& app, WindowPreparer prepareWindow = {});
  ~QtApplicationObject() override;

  void SetTitle(const std::string& title) override;
  std::string Title() const override { return title_; }
  void Terminate() override;
  bool Terminated() const override;
  void ProcessMessages() override;
  void HandleException(const std::exception& error) override;
  void BringToFront() override;

  // The application window's native id.
  WId WindowId() const { return window_->winId(); }

  // The program's last active top-level window other than a box, if it still exists.
  QWidget* LastActiveWindow() const { return lastActive_; }

  // The window a box or dialog belongs to, so the desktop keeps it with the program: the
  // active window, else an open box, else the window active last; only one that is shown and
  // not minimised. None when no window of the program is in view (the instance guard's box at
  // start-up, the error box at the end): the box then stands alone.
  QWidget* BoxOwner() const;

 private:
  void TrackActiveWindow();

  QtApplication& app_;
  std::string title_;
  std::unique_ptr<QWidget> window_;
  QPointer<QWidget> lastActive_;
};

}  // namespace quillop::platform

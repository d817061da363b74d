#pragma once
// The application object on Qt: the title, the quit request, the default error handler, and
// the application window, a never-shown native top-level window that carries the title so
// other copies of the program can find it.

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
  // it gets its title; the X11 layer gives it a window class of its own there.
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

  // The program's last active top-level window, if it still exists.
  QWidget* LastActiveWindow() const { return lastActive_; }

 private:
  void TrackActiveWindow();

  QtApplication& app_;
  std::string title_;
  std::unique_ptr<QWidget> window_;
  QPointer<QWidget> lastActive_;
};

}  // namespace quillop::platform

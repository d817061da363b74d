#pragma once
// The application object: title, the terminate request, processing pending messages, the
// default error handler, and bringing the program forward.

#include <exception>
#include <string>

namespace quillop::platform {

class Application {
 public:
  Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application() = default;

  virtual void SetTitle(const std::string& title) = 0;  // bytes
  virtual std::string Title() const = 0;

  // Requests the end of the message loop and returns at once. A request made before the
  // loop runs ends it as soon as it starts.
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;

  // Handles all pending messages once and returns.
  virtual void ProcessMessages() = 0;

  // The default error handler: a box with an error icon, the message followed by ".", the
  // title as caption. The program goes on afterwards.
  virtual void HandleException(const std::exception& error) = 0;

  // An open box, else the last active of the program's windows, comes to the front (restored
  // when minimised) if it is visible and enabled.
  virtual void BringToFront() = 0;
};

// Runs one event handler the way the event dispatch does: an exception thrown inside goes to
// the default error handler, and the program goes on.
template <typename Handler>
void Dispatch(Application& app, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    app.HandleException(error);
  }
}

}  // namespace quillop::platform

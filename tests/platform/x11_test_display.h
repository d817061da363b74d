#pragma once
// A private X server (Xvfb) and, on demand, a window manager (openbox) for the tests of the
// xcb window group. Each owns its process and ends it when destroyed.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillop::testing {

// A child process; terminated and reaped when destroyed.
class ChildProcess {
 public:
  // Starts argv[0] from PATH with its output going to /dev/null; it ends when this process
  // does. The child inherits every descriptor not marked close-on-exec.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Polls until ready() holds or the deadline passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Xvfb on a free display number; sets DISPLAY for this process while it runs.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }

 private:
  std::string display_;
  std::unique_ptr<ChildProcess> process_;
};

// openbox on the current display; ready once it announces itself on the root window.
class WindowManager {
 public:
  WindowManager();
  bool Running() const { return running_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  bool running_ = false;
};

}  // namespace quillop::testing

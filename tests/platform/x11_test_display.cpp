#include "x11_test_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/x11/xcb_connection.h"

extern char** environ;

namespace quillop::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const bool ended =
      WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(5));
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // Only the write end goes to Xvfb, which writes the display number on it once it is ready.
  const int writeEnd = fcntl(fds[1], F_DUPFD, 10);
  close(fds[1]);
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0",
                               "800x600x24", "-nolisten", "tcp"});
  close(writeEnd);

  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number.push_back(c);
  }
  close(fds[0]);
  if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() = default;

WindowManager::WindowManager() {
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"});
  platform::xcb::Connection c;
  if (!c.Ok()) return;
  // openbox announces itself before it manages windows mapped meanwhile: ready once a probe
  // window mapped now is managed (it gets WM_STATE).
  const auto wmState = platform::xcb::InternAtoms(c.get(), {"WM_STATE"})[0];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!running_ && std::chrono::steady_clock::now() < end) {
    const xcb_window_t probe = xcb_generate_id(c.get());
    xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, probe, c.Root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c.get(), probe);
    xcb_flush(c.get());
    running_ = WaitUntil(
        [&] { return platform::xcb::ReadProperty(c.get(), probe, wmState, 4).has_value(); },
        std::chrono::milliseconds(500));
    xcb_destroy_window(c.get(), probe);
    xcb_flush(c.get());
  }
}

}  // namespace quillop::testing

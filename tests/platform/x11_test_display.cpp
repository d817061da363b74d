/*
 * Provides the display for X11 tests: Xvfb on a display number it picks itself, and openbox as the
 * window manager on it. Both run as a ChildProcess, whose destructor ends them. The server must
 * come first, because it sets DISPLAY, by which openbox finds it. If either does not come up,
 * display_ stays empty or running_ is not set, and the constructor returns normally.
 */
#include "x11_test_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/x11/xcb_connection.h"

namespace quillop::testing {

namespace {

// The program's path by PATH, found before forking: the child may only make async-signal-safe
// calls.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // The last entry ends at dirs.size(), which puts start one past it and ends the loop:
  // "/usr/bin:/bin" gives the starts 0, 9 and then 14, with a size of 13.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  const std::string program = FindProgram(argv.at(0));
  if (program.empty()) return;
  // Built before the fork as well, since push_back may allocate. The pointers lead into argv's own
  // strings, and execv needs the null at the end.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Ends with the test process, however that ends (a crash, or a kill on timeout).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, its death signal would never come; a changed
    // parent id reveals that.
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(program.c_str(), args.data());
    // Reached only if execv fails. _exit leaves out the exit handlers and stream buffers copied
    // from the test process.
    _exit(127);
  }
  if (pid > 0) pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // With WNOHANG waitpid gives 0 while the child still runs and its pid once it is reaped. After 5
  // seconds SIGKILL follows, which cannot be ignored, so the blocking wait then ends.
  const bool ended =
      WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(5));
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

// Calls ready() at least once, even with a deadline of zero. The time is only checked between
// calls, so a slow ready() can overrun it.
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
  // The copy made by F_DUPFD lacks close-on-exec, so it stays open across execv while both
  // original ends close there.
  close(fds[1]);
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0",
                               "800x600x24", "-nolisten", "tcp"});
  // With our own copy closed, read reports end of file as soon as Xvfb exits, instead of waiting
  // out the 10 seconds.
  close(writeEnd);

  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    // The newline completes the number: "99" and a newline give ":99". A number cut off before it
    // is dropped.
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
    // Each round maps a new window and gives it 500 ms, because one mapped too early might never
    // be managed.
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

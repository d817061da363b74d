/*
 * Carries a signal out of handler context to the event loop through a non-blocking socket pair.
 * OnSignal writes to one end, the notifier wakes on the other, and Drain runs the callback. The
 * constructor saves the previous signal actions and the destructor puts them back.
 */
#include "platform/qt/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace quillop::platform {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The handler can reach nothing else: the write end of the active instance's socket pair.
std::atomic<int> writeFd{-1};

void OnSignal(int signal) {
  // write may change errno, which the interrupted code could be about to read.
  const int savedErrno = errno;
  const int fd = writeFd.load();
  if (fd >= 0) {
    const char byte = static_cast<char>(signal);
    // A full socket already holds a wake-up; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  // Stored before the handlers are installed, so the first signal already finds a descriptor.
  writeFd.store(fds_[0]);

  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &previous_[i]);
  }
}

TerminationSignals::~TerminationSignals() {
  // The old actions return first, then the descriptor is withdrawn, and the sockets close last.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  writeFd.store(-1);
  delete notifier_;
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void TerminationSignals::Drain() {
  char buffer[64];
  // Three signals waiting together are read in one pass and give one call.
  bool any = false;
  while (::read(fds_[1], buffer, sizeof buffer) > 0) any = true;
  if (any && onSignal_) onSignal_();
}

}  // namespace quillop::platform

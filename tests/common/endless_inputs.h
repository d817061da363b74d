#pragma once
// Inputs that are no regular files and may never end: a FIFO fed by a child that writes for
// ever, one whose writer holds it open and never writes, one with no writer; and a guard that
// ends a test that would otherwise hang, saying which step passed its deadline.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace quillop::testing {

// A FIFO at path. kEndless: a child writes chunk to it until it is killed; kStalled: this
// process holds it open for writing and never writes; kNoWriter: nobody has it open.
class TestFifo {
 public:
  enum class Writer { kEndless, kStalled, kNoWriter };

  TestFifo(const std::string& path, Writer writer, std::string chunk = std::string(4096, 'x'))
      : path_(path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
    if (writer == Writer::kNoWriter) return;
    // Opened for reading and writing, which never blocks: the writer is there before any
    // reader opens, so no reader can see an end of file for want of a writer yet.
    writeFd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (writeFd_ < 0) throw std::runtime_error("open " + path);
    if (writer == Writer::kStalled) return;
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork");
    if (child_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (;;) {
        if (::write(writeFd_, chunk.data(), chunk.size()) < 0 && errno != EINTR) ::_exit(0);
      }
    }
    // The child holds the write end now; the reader is the program under test.
    ::close(std::exchange(writeFd_, -1));
  }
  TestFifo(const TestFifo&) = delete;
  TestFifo& operator=(const TestFifo&) = delete;
  ~TestFifo() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (writeFd_ >= 0) ::close(writeFd_);
    ::unlink(path_.c_str());
  }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int writeFd_ = -1;
  pid_t child_ = -1;
};

// While it lives, a step that takes longer than the deadline ends the test program with a
// message naming it, instead of hanging: a failure, not a wait for ever.
class DeadlineGuard {
 public:
  DeadlineGuard(std::string what, std::chrono::seconds deadline) : what_(std::move(what)) {
    watcher_ = std::thread([this, deadline] {
      std::unique_lock lock(mutex_);
      if (!done_.wait_for(lock, deadline, [this] { return finished_; })) {
        std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", what_.c_str(),
                     static_cast<long long>(deadline.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }
    });
  }
  DeadlineGuard(const DeadlineGuard&) = delete;
  DeadlineGuard& operator=(const DeadlineGuard&) = delete;
  ~DeadlineGuard() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    watcher_.join();
  }

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watcher_;
};

}  // namespace quillop::testing

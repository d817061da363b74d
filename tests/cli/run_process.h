#pragma once
// Runs a program as a child process with standard input from /dev/null and standard output
// and error captured in files of a folder; or with a deadline, after which it is killed, and
// the peak of its memory.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/test_files.h"

extern char** environ;

namespace quillop::testing {

struct ProcessResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

inline pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workFolder) {
  const std::string outPath = workFolder + "/.stdout";
  const std::string errPath = workFolder + "/.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  // Whatever the test runner ignores, the program starts with the signals' default actions.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workFolder) {
  const pid_t pid = StartProcess(program, args, workFolder);
  const std::string outPath = workFolder + "/.stdout";
  const std::string errPath = workFolder + "/.stderr";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + program);
  }
  ProcessResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

struct BoundedRun {
  bool ended = false;   // false: killed at the deadline
  int exitStatus = -1;  // -1 when ended by a signal
  int signal = 0;       // the signal that ended it
  long peakKilobytes = 0;
  std::string out;
  std::string err;
};

// Runs the program, calls whileRunning (if any) with its process id, and waits for its end,
// at most until the deadline: then it is killed and the result says it did not end.
inline BoundedRun RunProcessWithin(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workFolder, std::chrono::seconds deadline,
                                   const std::function<void(pid_t)>& whileRunning = nullptr) {
  const pid_t pid = StartProcess(program, args, workFolder);
  if (whileRunning) whileRunning(pid);
  const auto until = std::chrono::steady_clock::now() + deadline;
  BoundedRun result;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t waited = ::wait4(pid, &status, WNOHANG, &usage);
    if (waited == pid) {
      result.ended = true;
      break;
    }
    if (waited < 0 && errno != EINTR) throw std::runtime_error("cannot wait for " + program);
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (result.ended && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (result.ended && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peakKilobytes = usage.ru_maxrss;
  result.out = ReadBytes(workFolder + "/.stdout");
  result.err = ReadBytes(workFolder + "/.stderr");
  return result;
}

}  // namespace quillop::testing

#pragma once
// Runs a program as a child process with standard input from /dev/null and standard output
// and error captured in files of a folder; given a deadline, a program still running then is
// killed, so that a hang fails the test instead of stopping it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/test_files.h"

extern char** environ;

namespace quillop::testing {

struct ProcessResult {
  int exitStatus = -1;
  bool killedAtDeadline = false;
  std::string out;
  std::string err;
};

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workFolder,
                                std::optional<std::chrono::seconds> deadline = std::nullopt) {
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
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  ProcessResult result;
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + deadline.value_or(std::chrono::seconds(0));
  for (;;) {
    const pid_t ended = waitpid(pid, &status, deadline ? WNOHANG : 0);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("cannot wait for " + program);
    if (ended == 0 && std::chrono::steady_clock::now() >= end && !result.killedAtDeadline) {
      kill(pid, SIGKILL);
      result.killedAtDeadline = true;
    }
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

}  // namespace quillop::testing

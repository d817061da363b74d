#pragma once
// Work that might block or never end, run in a child process with a deadline, so that such a
// fault fails the test instead of hanging it; plus a load and a save run that way.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/program_settings.h"

namespace quillop::testing {

constexpr std::chrono::seconds kChildDeadline{5};

// What work returned in the child; nullopt when the child did not end by the deadline (it is
// killed then) or ended any other way than by returning.
inline std::optional<std::string> InChild(const std::function<std::string()>& work,
                                          std::chrono::seconds deadline = kChildDeadline) {
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    std::string result;
    try {
      result = work();
    } catch (...) {
      ::_exit(3);
    }
    std::string_view rest = result;
    while (!rest.empty()) {
      const ssize_t n = ::write(channel[1], rest.data(), rest.size());
      if (n <= 0) ::_exit(4);
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  if (pid < 0) {
    ::close(channel[0]);
    return std::nullopt;
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::string received;
  bool ended = false;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{channel[0], POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    ended = n == 0;
  }
  ::close(channel[0]);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return received;
}

struct ChildLoad {
  SettingsFileState state = SettingsFileState::kRead;
  ProgramSettings settings;
};

// LoadSettings of file over start, in a child process.
inline std::optional<ChildLoad> LoadInChild(const std::string& file, const ProgramSettings& start) {
  const std::optional<std::string> sent = InChild([&] {
    ProgramSettings s = start;
    const SettingsFileState state = LoadSettings(s, file);
    std::string out;
    for (const std::string* text :
         {&s.Destination, &s.Source, &s.Tagfile, &s.IniFileName, &s.FontName}) {
      out += std::to_string(text->size()) + ":" + *text;
    }
    for (const long number : {static_cast<long>(state), long{s.FontSize}, long{s.OneInstance},
                              long{s.StartMinimized}, long{s.CloseAfterPick}, long{s.Time}}) {
      out += std::to_string(number) + ";";
    }
    return out;
  });
  if (!sent) return std::nullopt;
  std::string_view rest = *sent;
  const auto text = [&rest] {
    const std::size_t colon = rest.find(':');
    const std::size_t size = std::stoul(std::string(rest.substr(0, colon)));
    std::string value(rest.substr(colon + 1, size));
    rest.remove_prefix(colon + 1 + size);
    return value;
  };
  const auto number = [&rest] {
    const std::size_t semicolon = rest.find(';');
    const long value = std::stol(std::string(rest.substr(0, semicolon)));
    rest.remove_prefix(semicolon + 1);
    return value;
  };
  ChildLoad load;
  ProgramSettings& s = load.settings;
  for (std::string* field : {&s.Destination, &s.Source, &s.Tagfile, &s.IniFileName, &s.FontName}) {
    *field = text();
  }
  load.state = static_cast<SettingsFileState>(number());
  s.FontSize = static_cast<std::int32_t>(number());
  s.OneInstance = number() != 0;
  s.StartMinimized = number() != 0;
  s.CloseAfterPick = number() != 0;
  s.Time = static_cast<std::uint8_t>(number());
  return load;
}

// SaveSettings in a child process: "saved", or the message of the SettingsWriteError; nullopt
// when the save did not end by the deadline or ended any other way.
inline std::optional<std::string> SaveInChild(const ProgramSettings& settings) {
  return InChild([&]() -> std::string {
    try {
      SaveSettings(settings, 0, 0);
      return "saved";
    } catch (const SettingsWriteError& error) {
      return error.what();
    }
  });
}

}  // namespace quillop::testing

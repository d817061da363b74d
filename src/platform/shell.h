#pragma once
// Hands a URL to the desktop (ShellExecuteA of a URL). Failures are silent.

#include <string>

namespace quillop::platform {

class Shell {
 public:
  Shell() = default;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  virtual ~Shell() = default;

  // url: bytes, Windows-1252 where not valid UTF-8.
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace quillop::platform

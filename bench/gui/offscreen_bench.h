#pragma once
// What the desktop benchmarks share: a scratch folder for their files, and a main that runs
// them in a Qt application on the offscreen platform.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/qt/qt_platform.h"

namespace quillop::bench {

// A new folder under the temporary folder, removed with everything in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Creates the application and the Qt platform (with a private XDG_RUNTIME_DIR), hands the
// platform to setUp, then runs the benchmarks named on the command line. The exit status.
int RunOffscreenBenchmarks(int argc, char** argv,
                           const std::function<void(platform::QtPlatform&)>& setUp);

}  // namespace quillop::bench

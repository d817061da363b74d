// The main of widget test binaries: the offscreen platform unless QT_QPA_PLATFORM is set, a
// private runtime directory, and the program's own application object.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/qt/qt_application.h"

namespace {

// A 0700 directory for XDG_RUNTIME_DIR, removed again at the end.
class RuntimeDir {
 public:
  RuntimeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillop-test-XXXXXX");
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
  }
  ~RuntimeDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  RuntimeDir runtimeDir;
  ::testing::InitGoogleTest(&argc, argv);
  quillop::platform::QtApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

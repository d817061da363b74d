// Runs the tray icon tests inside a QGuiApplication on the offscreen platform (QPixmap needs
// one), unless the caller chose a platform.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A private XDG_RUNTIME_DIR (mode 700) when none is set, so Qt does not warn; removed at exit.
class RuntimeDir {
 public:
  RuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    std::string dir = (std::filesystem::temp_directory_path() / "quillop-runtime-XXXXXX").string();
    if (!mkdtemp(dir.data())) return;
    path_ = dir;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;
  ~RuntimeDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  RuntimeDir runtimeDir;
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

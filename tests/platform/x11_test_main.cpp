// Runs the xcb window tests on a private Xvfb with a QApplication on xcb; listing the tests
// needs neither.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "x11_test_display.h"

namespace {

// Brings up what the tests share in the order each step needs: the runtime folder, then the X
// server, then the application that connects to it. TearDown goes the other way.
class XDisplayEnvironment final : public ::testing::Environment {
 public:
  // Kept as a reference because QApplication takes argc by reference and needs it for its whole
  // life.
  XDisplayEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}

  void SetUp() override {
    runtimeDir_ = (std::filesystem::temp_directory_path() / "quillop-x11-test.XXXXXX").string();
    ASSERT_NE(mkdtemp(runtimeDir_.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
    server_ = std::make_unique<quillop::testing::XvfbServer>();
    ASSERT_TRUE(server_->Running()) << "Xvfb did not start";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    app_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setApplicationName("x11test");
  }

  void TearDown() override {
    // The application goes first, while the server it is connected to still runs.
    app_.reset();
    server_.reset();
    // rmdir removes the folder only when it is empty.
    if (!runtimeDir_.empty()) rmdir(runtimeDir_.c_str());
  }

 private:
  int& argc_;
  char** argv_;
  std::string runtimeDir_;
  std::unique_ptr<quillop::testing::XvfbServer> server_;
  std::unique_ptr<QApplication> app_;
};

}  // namespace

// GoogleTest takes its own flags out of argc and argv before QApplication sees them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XDisplayEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}

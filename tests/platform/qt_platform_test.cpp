#include "platform/qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "modal_probe.h"

namespace quillop::platform {
namespace {

using quillop::testing::WhenModal;

QtApplication& App() { return *static_cast<QtApplication*>(QCoreApplication::instance()); }

TEST(QtPlatform, BundlesTheRealisations) {
  QtPlatform qt(App());
  Platform& p = qt.Get();
  EXPECT_EQ(&p.app, &qt.App());
  EXPECT_EQ(&p.notificationArea, &qt.Tray());
  EXPECT_NE(p.app.Handle(), 0u);

  // Until a window list of the display is given, no other program's window is found.
  int windows = 0;
  p.windows.EnumWindows([&](WindowHandle) { return ++windows, true; });
  EXPECT_EQ(windows, 0);
  char name[8] = "x";
  EXPECT_EQ(p.windows.GetClassName(1, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
}

class Thrower final : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    throw std::runtime_error("Disk full");
  }
};

TEST(QtPlatform, ErrorsEscapingEventHandlersShowTheErrorBox) {
  QtPlatform qt(App());
  qt.Get().app.SetTitle("Quillop");
  bool shown = false;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->windowTitle(), "Quillop");
    EXPECT_EQ(box->text(), "Disk full.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->buttons().first()->click();
  });
  Thrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace quillop::platform

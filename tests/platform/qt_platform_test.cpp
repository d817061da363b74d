/*
 * Checks that QtPlatform bundles its parts into one Platform that refers to the same objects, and
 * that an exception leaving an event handler ends in an error box while the program runs on.
 */
#include "platform/qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "modal_probe.h"
#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::WhenModal;

using quillop::testing::App;

TEST(QtPlatform, BundlesTheRealisations) {
  QtPlatform qt(App());
  Platform& p = qt.Get();
  EXPECT_EQ(&p.app, &qt.App());
  EXPECT_EQ(&p.notificationArea, &qt.Tray());
  // Without the copies group, no copy is found, not even this one.
  EXPECT_TRUE(p.copies.Join().empty());
}

TEST(QtPlatform, BundlesTheCopiesGiven) {
  class Recorded final : public Copies {
   public:
    std::vector<ProgramCopy> Join() override { return {{7, true}}; }
    void Leave() override {}
    void BringForward(CopyId) override {}
  };
  QtPlatform qt(App(), std::make_unique<Recorded>());
  EXPECT_EQ(qt.Get().copies.Join(), (std::vector<ProgramCopy>{{7, true}}));
}

class Thrower final : public QObject {
 public:
  // Throws for QEvent::User only, so other events sent to the object keep their normal handling.
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    throw std::runtime_error("Disk full");
  }
};

TEST(QtPlatform, ErrorsEscapingEventHandlersShowTheErrorBox) {
  QtPlatform qt(App());
  qt.Get().app.SetTitle("Quillop");
  bool shown = false;
  // Has to be set up before the event is delivered: the box is modal, and processEvents would not
  // return until a button is clicked.
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->windowTitle(), "Quillop");
    // The box turns the exception's text into a sentence by adding the full stop.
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

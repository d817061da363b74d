// The windows' states as a desktop gives them: every way of showing the main window brings a
// minimised one back; the open editor and an open box come in front of the main window they
// hold; Enter presses the focused button.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

class WindowStatesTest : public ShellTest {
 protected:
  // Started minimised (to the tray) with a tagline file, so that "Quillop manual" shows the
  // main window too.
  void SetUp() override {
    WriteFile("tags.txt", "one\r\ntwo\r\n");
    WriteIni({"StartMinimized=1", "OneInstance=0", "Time=5", "Tagfile=" + Path("tags.txt")});
    CreateWindows();
  }

  // Another program takes the focus.
  void FocusElsewhere() {
    otherProgram_.show();
    otherProgram_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherProgram_));
  }

  // Every way of showing the main window: the tray menu's items that show it, the icon's
  // double click, and another copy's request to come forward.
  struct ShowPath {
    const char* name;
    std::function<void(WindowStatesTest&)> run;
  };
  static std::vector<ShowPath> ShowPaths() {
    return {
        {"Restore main window", [](WindowStatesTest& t) { t.TrayItem("Restore1")->trigger(); }},
        {"Settings", [](WindowStatesTest& t) { t.TrayItem("Settings1")->trigger(); }},
        {"Quillop manual", [](WindowStatesTest& t) { t.TrayItem("Quillopmanual1")->trigger(); }},
        {"double click", [](WindowStatesTest& t) { emit t.fake.notificationArea.doubleClicked(); }},
        {"another copy", [](WindowStatesTest& t) { t.form->ShowMainWindow(); }},
    };
  }

 private:
  QWindow otherProgram_;
};

TEST_F(WindowStatesTest, EveryShowPathBringsAMinimisedMainWindowBack) {
  for (const ShowPath& path : ShowPaths()) {
    SCOPED_TRACE(path.name);
    form->showMinimized();
    FocusElsewhere();
    ASSERT_TRUE(form->isMinimized());

    path.run(*this);

    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  }
}

TEST_F(WindowStatesTest, EditShowsTheEditorActiveAndTheShowPathsBringItForward) {
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
  form->ShowMainWindow();
  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);  // "Edit"
  ASSERT_TRUE(edit->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(edit)) << "opened active";
  EXPECT_FALSE(form->isEnabled());

  for (const ShowPath& path : ShowPaths()) {
    for (const bool minimised : {false, true}) {
      SCOPED_TRACE(std::string(path.name) + (minimised ? ", editor minimised" : ""));
      // The disabled main window was brought over the editor, or the editor was minimised.
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      if (minimised) edit->showMinimized();
      FocusElsewhere();

      path.run(*this);

      EXPECT_TRUE(form->isVisible());
      EXPECT_FALSE(form->isEnabled()) << "still held by the editor";
      EXPECT_FALSE(edit->isMinimized());
      EXPECT_TRUE(edit->isVisible());
      EXPECT_TRUE(QTest::qWaitForWindowActive(edit)) << "in front of the main window";
    }
  }
}

// A box that is open holds the window it belongs to; showing the main window brings the box
// forward with it, whichever window the box belongs to.
TEST_F(WindowStatesTest, AnOpenBoxComesForwardOnEveryShowPath) {
  form->ShowMainWindow();
  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);  // "Edit"
  ASSERT_TRUE(edit->isVisible());
  struct Owner {
    const char* name;
    QWidget* window;
  };
  for (const Owner& owner : {Owner{"the editor", edit}, Owner{"none", nullptr}}) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillop"), QStringLiteral("Saved !"),
                    QMessageBox::Ok, owner.window);
    box.setWindowModality(Qt::WindowModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (const ShowPath& path : ShowPaths()) {
      SCOPED_TRACE(std::string(path.name) + ", box of " + owner.name);
      form->showMinimized();
      FocusElsewhere();

      path.run(*this);

      EXPECT_FALSE(form->isMinimized());
      EXPECT_TRUE(box.isVisible());
      EXPECT_TRUE(QTest::qWaitForWindowActive(&box)) << "the box is in front";
    }
  }
}

TEST_F(WindowStatesTest, EnterPressesTheFocusedButton) {
  form->ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  for (const QPushButton* button : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->autoDefault());
    // The window opens with the focus on the pick button, which is then the default.
    EXPECT_EQ(button->isDefault(), button->hasFocus())
        << "no button is the default while it lacks the focus";
  }

  // "Quillop" with no files named says so in the status line.
  auto* pick = Find<QPushButton>("Button4");
  auto* status = Find<QLabel>("LastTagline");
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
    status->clear();
    pick->setFocus();
    QTest::keyClick(pick, key);
    EXPECT_EQ(status->text().toStdString().rfind(kFilesNotDefined, 0), 0u);
  }
  Find<QPushButton>("Button5")->setFocus();
  QTest::keyClick(form->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(fake.app.terminateRequests, 1) << "\"Exit\" pressed";
}

}  // namespace
}  // namespace quillop::testing

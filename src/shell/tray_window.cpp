#include "shell/tray_window.h"

#include <QAction>

#include "engine/template_expansion.h"
#include "shell/main_window.h"

namespace quillop {

TrayWindow::TrayWindow(platform::Platform& platform, const QIcon& icon)
    : platform_(platform), trayIcon_(platform) {
  setObjectName(QStringLiteral("TrayForm"));
  setWindowTitle(QStringLiteral("TrayForm"));
  move(194, 180);
  resize(267, 147);
  BuildMenu();
  // For trays that draw the menu themselves; elsewhere the icon pops it up on a right click.
  platform_.notificationArea.SetMenu(&trayMenu_);

  // A child by name, so it can be found as the window's other parts are.
  trayIcon_.setObjectName(QStringLiteral("TrayIcon1"));
  trayIcon_.setParent(this);
  // In the order a form stream sets them: Active first adds the icon (still without picture
  // or tip); the picture is then loaded straight into the owned icon, as a stream does.
  trayIcon_.SetActive(true);
  trayIcon_.SetShowDesigning(false);
  trayIcon_.IconObject() = icon;
  trayIcon_.OnDblClick = [this](TrayIcon&) { Run(&TrayWindow::onIconDoubleClicked); };
  trayIcon_.PopupMenu = &popupAdaptor_;
}

void TrayWindow::BuildMenu() {
  trayMenu_.setObjectName(QStringLiteral("RichtclickPopupMenu"));
  const auto item = [this](const char* name, const char* caption, void (TrayWindow::*handler)()) {
    QAction* action = trayMenu_.addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
  };
  const auto separator = [this](const char* name) {
    trayMenu_.addSeparator()->setObjectName(QLatin1String(name));
  };
  item("Quillop1", "Quillop automatic", &TrayWindow::onPickChosen);
  item("Quillopmanual1", "Quillop manual", &TrayWindow::onManualPickChosen);
  separator("N3");
  item("Restore1", "Restore main window", &TrayWindow::onRestoreChosen);
  item("Settings1", "Settings", &TrayWindow::onSettingsChosen);
  separator("N1");
  item("Exit1", "Exit program", &TrayWindow::onExitChosen);

  // The window's own context menu is the same menu.
  addActions(trayMenu_.actions());
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TrayWindow::Run(void (TrayWindow::*handler)()) {
  platform::Dispatch(platform_.app, [this, handler] { (this->*handler)(); });
}

void TrayWindow::FormCreate() {
  // Off every screen and hidden: the window is never seen.
  move(-5000, y());
  hide();
}

void TrayWindow::ShowStatus(const std::string& tip) {
  // A tagline's "%LINE%" is a line break; the one-line tip shows it as the break mark.
  std::string shown;
  AppendLinePass(tip, shown, LineEnds::kLf);
  trayIcon_.SetToolTip(shown);
}

void TrayWindow::onPickChosen() {
  if (mainWindow_) mainWindow_->PickTagline();
}

void TrayWindow::onManualPickChosen() {
  if (!mainWindow_) return;
  mainWindow_->ShowPage(MainWindow::Page::kTaglines);
  mainWindow_->ReloadTaglineList();
}

void TrayWindow::onRestoreChosen() {
  if (mainWindow_) mainWindow_->ShowMainWindow();
}

void TrayWindow::onSettingsChosen() {
  if (!mainWindow_) return;
  mainWindow_->ShowMainWindow();
  mainWindow_->ShowPage(MainWindow::Page::kSettings);
}

void TrayWindow::onExitChosen() {
  // The main window asks first about text not saved.
  if (mainWindow_) {
    mainWindow_->ExitProgram();
  } else {
    platform_.app.Terminate();
  }
}

void TrayWindow::onIconDoubleClicked() {
  if (mainWindow_) mainWindow_->ShowMainWindow();
  platform_.app.BringToFront();
}

}  // namespace quillop

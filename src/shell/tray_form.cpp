#include "shell/tray_form.h"

#include <QAction>

#include "shell/main_form.h"
#include "shell/main_form_style.h"

namespace quillop {

TTrayForm::TTrayForm(platform::Platform& platform, const QIcon& icon)
    : platform_(platform), trayIcon_(platform) {
  setObjectName(QStringLiteral("TrayForm"));
  setWindowTitle(QStringLiteral("TrayForm"));
  setFont(DesignFont());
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
  trayIcon_.OnDblClick = [this](TTrayIcon&) { Run(&TTrayForm::onIconDoubleClicked); };
  trayIcon_.PopupMenu = &popupAdaptor_;
}

void TTrayForm::BuildMenu() {
  trayMenu_.setObjectName(QStringLiteral("RichtclickPopupMenu"));
  trayMenu_.setFont(DesignFont());
  const auto item = [this](const char* name, const char* caption, void (TTrayForm::*handler)()) {
    QAction* action = trayMenu_.addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
  };
  const auto separator = [this](const char* name) {
    trayMenu_.addSeparator()->setObjectName(QLatin1String(name));
  };
  item("Quillop1", "Quillop automatic", &TTrayForm::onPickChosen);
  item("Quillopmanual1", "Quillop manual", &TTrayForm::onManualPickChosen);
  separator("N3");
  item("Restore1", "Restore main window", &TTrayForm::onRestoreChosen);
  item("Settings1", "Settings", &TTrayForm::onSettingsChosen);
  separator("N1");
  item("Exit1", "Exit program", &TTrayForm::onExitChosen);

  // The window's own context menu is the same menu.
  addActions(trayMenu_.actions());
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TTrayForm::Run(void (TTrayForm::*handler)()) {
  platform::Dispatch(platform_.app, [this, handler] { (this->*handler)(); });
}

void TTrayForm::FormCreate() {
  // Off every screen and hidden: the window is never seen.
  move(-5000, y());
  hide();
}

void TTrayForm::ShowStatus(const std::string& tip) { trayIcon_.SetToolTip(tip); }

void TTrayForm::onPickChosen() {
  if (mainForm_) mainForm_->PickTagline();
}

void TTrayForm::onManualPickChosen() {
  if (!mainForm_) return;
  mainForm_->ShowPage(TMainForm::Page::kTaglines);
  mainForm_->ReloadTaglineList();
}

void TTrayForm::onRestoreChosen() {
  if (mainForm_) mainForm_->ShowMainWindow();
}

void TTrayForm::onSettingsChosen() {
  if (!mainForm_) return;
  mainForm_->ShowMainWindow();
  mainForm_->ShowPage(TMainForm::Page::kSettings);
}

void TTrayForm::onExitChosen() { platform_.app.Terminate(); }

void TTrayForm::onIconDoubleClicked() {
  if (mainForm_) mainForm_->ShowMainWindow();
  platform_.app.BringToFront();
}

}  // namespace quillop

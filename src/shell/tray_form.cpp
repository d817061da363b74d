#include "shell/tray_form.h"

#include <QAction>
#include <QTabWidget>

#include "shell/main_form.h"
#include "shell/main_form_style.h"

namespace quillop {

TTrayForm::TTrayForm(platform::Platform& platform, const QIcon& icon)
    : platform_(platform), TrayIcon1(platform) {
  setObjectName(QStringLiteral("TrayForm"));
  setWindowTitle(QStringLiteral("TrayForm"));
  setFont(DesignFont());
  move(194, 180);
  resize(267, 147);
  BuildMenu();
  // For trays that draw the menu themselves; elsewhere the icon pops it up on a right click.
  platform_.notificationArea.SetMenu(&RichtclickPopupMenu);

  // In the order a form stream sets them: Active first adds the icon (still without picture
  // or tip); the picture is then loaded straight into the owned icon, as a stream does.
  TrayIcon1.SetActive(true);
  TrayIcon1.SetShowDesigning(false);
  TrayIcon1.IconObject() = icon;
  TrayIcon1.OnDblClick = [this](TTrayIcon&) { Run(&TTrayForm::TrayIcon1DblClick); };
  TrayIcon1.PopupMenu = &popupAdaptor_;
}

void TTrayForm::BuildMenu() {
  RichtclickPopupMenu.setObjectName(QStringLiteral("RichtclickPopupMenu"));
  RichtclickPopupMenu.setFont(DesignFont());
  const auto item = [this](const char* name, const char* caption, void (TTrayForm::*handler)()) {
    QAction* action = RichtclickPopupMenu.addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
    return action;
  };
  const auto separator = [this](const char* name) {
    QAction* action = RichtclickPopupMenu.addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
  };
  Quillop1 = item("Quillop1", "Quillop automatic", &TTrayForm::Quillop1Click);
  Quillopmanual1 = item("Quillopmanual1", "Quillop manual", &TTrayForm::Quillopmanual1Click);
  N3 = separator("N3");
  Restore1 = item("Restore1", "Restore main window", &TTrayForm::Restore1Click);
  Settings1 = item("Settings1", "Settings", &TTrayForm::Settings1Click);
  N1 = separator("N1");
  Exit1 = item("Exit1", "Exit program", &TTrayForm::Exit1Click);

  // The window's own context menu is the same menu.
  addActions(RichtclickPopupMenu.actions());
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

void TTrayForm::Quillop1Click() {
  if (mainForm_) mainForm_->PickTagline();
}

void TTrayForm::Quillopmanual1Click() {
  if (!mainForm_) return;
  mainForm_->PageControl1->setCurrentWidget(mainForm_->TabSheet4);
  mainForm_->ReloadTaglineList();
}

void TTrayForm::Restore1Click() {
  if (mainForm_) mainForm_->ShowMainWindow();
}

void TTrayForm::Settings1Click() {
  if (!mainForm_) return;
  mainForm_->ShowMainWindow();
  mainForm_->PageControl1->setCurrentWidget(mainForm_->TabSheet2);
}

void TTrayForm::Exit1Click() { platform_.app.Terminate(); }

void TTrayForm::TrayIcon1DblClick() {
  if (mainForm_) mainForm_->ShowMainWindow();
  platform_.app.BringToFront();
}

}  // namespace quillop

#pragma once
// The tray window: never seen, it owns the notification-area icon and its popup menu.

#include <QMenu>
#include <QWidget>

#include "components/TrayIcon.h"
#include "platform/platform.h"
#include "shell/qt_popup_menu.h"

class QAction;

namespace quillop {

class TMainForm;

class TTrayForm final : public QWidget {
 public:
  // The icon goes into the tray here, as the window's components load; icon may be empty.
  TTrayForm(platform::Platform& platform, const QIcon& icon);

  void FormCreate();

  void Quillop1Click();
  void Quillopmanual1Click();
  void Restore1Click();
  void Settings1Click();
  void Exit1Click();
  void TrayIcon1DblClick();

  // The main window registers itself while it lives.
  void SetMainForm(TMainForm* mainForm) { mainForm_ = mainForm; }

  // The menu is declared before the icon, so the icon is destroyed first.
  QMenu RichtclickPopupMenu;
  QAction* Quillop1 = nullptr;
  QAction* Quillopmanual1 = nullptr;
  QAction* N3 = nullptr;
  QAction* Restore1 = nullptr;
  QAction* Settings1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Exit1 = nullptr;

 private:
  void BuildMenu();
  void Run(void (TTrayForm::*handler)());

  platform::Platform& platform_;
  TMainForm* mainForm_ = nullptr;
  QtPopupMenu popupAdaptor_{RichtclickPopupMenu};

 public:
  TTrayIcon TrayIcon1;  // last: removed from the tray before anything else goes
};

}  // namespace quillop

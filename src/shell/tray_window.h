#pragma once
// The tray window: never seen, it owns the notification-area icon and its popup menu, and
// turns the menu's commands and the icon's double click into the main window's operations.

#include <QMenu>
#include <QWidget>
#include <string>

#include "components/tray_icon.h"
#include "platform/platform.h"
#include "shell/qt_popup_menu.h"

namespace quillop {

class MainWindow;

class TrayWindow final : public QWidget {
 public:
  // The icon goes into the tray here, as the window's components load; icon may be empty.
  TrayWindow(platform::Platform& platform, const QIcon& icon);

  void FormCreate();

  // The main window the commands act on, while it lives; nullptr when it is gone.
  void SetMainWindow(MainWindow* mainWindow) { mainWindow_ = mainWindow; }

  // The icon's tip, with each "%LINE%" a line break; the icon keeps at most 62 characters
  // of it.
  void ShowStatus(const std::string& tip);

 private:
  void BuildMenu();
  void Run(void (TrayWindow::*handler)());

  void onPickChosen();
  void onManualPickChosen();
  void onRestoreChosen();
  void onSettingsChosen();
  void onExitChosen();
  void onIconDoubleClicked();

  platform::Platform& platform_;
  MainWindow* mainWindow_ = nullptr;
  // The menu is declared before the icon, so the icon is destroyed first.
  QMenu trayMenu_;
  QtPopupMenu popupAdaptor_{trayMenu_};
  TrayIcon trayIcon_;  // last: removed from the tray before anything else goes
};

}  // namespace quillop

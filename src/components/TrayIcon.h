#pragma once
// TTrayIcon: a non-visual component that keeps one icon in the notification area, with its
// picture and tooltip, and turns the shell's mouse notifications for it into events and an
// optional popup menu.

#include <QIcon>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/handles.h"
#include "platform/notification_area.h"
#include "platform/platform.h"
#include "platform/popup_menu.h"

namespace quillop {

enum class MouseButton { Left, Right, Middle };

// Modifier keys held during a mouse event; the tray icon always reports none.
struct ShiftState {
  bool operator==(const ShiftState&) const = default;
};

// The shell's callback message for mouse activity over the icon (LParam: the mouse message).
inline constexpr std::uint32_t WM_TRAYNOTIFY = platform::WM_USER + 1;
// Posted to the component's own window so the icon and tip are sent again once the loop runs.
inline constexpr std::uint32_t WM_TRAYREFRESH = platform::WM_USER + 2;

// The tooltip keeps at most this many characters.
inline constexpr std::size_t kTrayToolTipMaxChars = 62;

class TTrayIcon {
 public:
  // Allocates the hidden window and an empty icon; nothing is sent to the shell.
  explicit TTrayIcon(platform::Platform& platform);
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;
  // Removes the icon when it is in the tray, then releases the hidden window (a refresh still
  // queued for it is lost).
  ~TTrayIcon();

  void SetActive(bool value);
  bool Active() const { return active_; }
  // Ignored outside the designing state, so it always reads false at run time.
  void SetShowDesigning(bool value);
  bool ShowDesigning() const { return showDesigning_; }
  void SetDesigning(bool value) { designing_ = value; }
  bool Designing() const { return designing_; }

  // Copies the picture into the owned icon (nullptr or an empty icon empties it). Assigning
  // the owned icon itself does nothing.
  void SetIcon(const QIcon* icon);
  const QIcon& Icon() const { return icon_; }
  // The owned icon, loaded directly as a form stream does: nothing goes to the shell.
  QIcon& IconObject() { return icon_; }

  // Bytes (UTF-8 where valid, else Windows-1252), cut to the first 62 characters; a UTF-8
  // sequence is never split.
  void SetToolTip(const std::string& tip);
  const std::string& ToolTip() const { return toolTip_; }

  std::function<void(TTrayIcon&)> OnClick;
  std::function<void(TTrayIcon&)> OnDblClick;
  std::function<void(TTrayIcon&, MouseButton, ShiftState, int x, int y)> OnRightClick;
  // Shown on a right click; not owned, so it must outlive the component.
  platform::PopupMenu* PopupMenu = nullptr;

  platform::WindowHandle WindowHandle() const { return windowHandle_; }
  // The record last handed to the shell (refilled before every add and modify).
  const platform::NotifyIconData& IconData() const { return iconData_; }

 private:
  bool InTray() const { return designing_ ? showDesigning_ : active_; }
  void FillIconData();
  bool AddIcon();
  bool ModifyIcon();
  bool DeleteIcon();
  void PopupAtCursor();
  void TrayWndProc(platform::WindowMessage& message);

  platform::Platform& platform_;
  platform::NotifyIconData iconData_;
  QIcon icon_;
  std::string toolTip_;
  platform::WindowHandle windowHandle_ = 0;
  bool active_ = false;
  bool showDesigning_ = false;
  bool designing_ = false;
};

}  // namespace quillop

#pragma once
// TrayIcon: a non-visual component that keeps one icon in the notification area, with its
// picture and tooltip, and turns the user's activity on it into events and an optional popup
// menu.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/popup_menu.h"

namespace quillop {

enum class MouseButton { Left, Right, Middle };

// Modifier keys held during a mouse event; the tray icon always reports none.
struct ShiftState {
  bool operator==(const ShiftState&) const = default;
};

// The tooltip keeps at most this many characters.
inline constexpr std::size_t kTrayToolTipMaxChars = 62;

class TrayIcon final : public QObject {
  Q_OBJECT

 public:
  // An empty icon, listening to the notification area; nothing is shown yet.
  explicit TrayIcon(platform::Platform& platform);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  // Removes the icon when it is in the tray; a refresh still pending is dropped.
  ~TrayIcon() override;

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
  // The owned icon, loaded directly as a form stream does: nothing goes to the tray.
  QIcon& IconObject() { return icon_; }

  // Bytes (UTF-8 where valid, else Windows-1252), cut to the first 62 characters; a UTF-8
  // sequence is never split.
  void SetToolTip(const std::string& tip);
  const std::string& ToolTip() const { return toolTip_; }

  // OnClick on trays with single and double clicks; on a tray that draws the menu itself
  // the one click there is reported as OnDblClick.
  std::function<void(TrayIcon&)> OnClick;
  std::function<void(TrayIcon&)> OnDblClick;
  std::function<void(TrayIcon&, MouseButton, ShiftState, int x, int y)> OnRightClick;
  // Shown on a right click; not owned, so it must outlive the component.
  platform::PopupMenu* PopupMenu = nullptr;

 private:
  bool InTray() const { return designing_ ? showDesigning_ : active_; }
  void AddIcon();
  void ModifyIcon();
  void SendIcon();
  void OnPrimaryActivated();
  void OnDoubleClicked();
  void OnContextRequested(QPoint pos);

  platform::Platform& platform_;
  QIcon icon_;
  std::string toolTip_;
  bool active_ = false;
  bool showDesigning_ = false;
  bool designing_ = false;
};

}  // namespace quillop

#include "components/TrayIcon.h"

#include <algorithm>
#include <string_view>

#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

// One byte less than the tip field, for the terminating NUL.
constexpr std::size_t kTipFieldBytes = sizeof(platform::NotifyIconData::szTip) - 1;

// The byte length of the longest prefix of text that has at most maxChars characters and at
// most maxBytes bytes. Characters are UTF-8 sequences when the text is valid UTF-8, else
// single Windows-1252 bytes; a character is never split.
std::size_t PrefixLength(std::string_view text, std::size_t maxChars, std::size_t maxBytes) {
  const bool utf8 = platform::IsValidUtf8(text);
  std::size_t end = 0;
  for (std::size_t chars = 0; chars < maxChars && end < text.size(); ++chars) {
    std::size_t next = end + 1;
    if (utf8) {
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
        ++next;
      }
    }
    if (next > maxBytes) break;
    end = next;
  }
  return end;
}

}  // namespace

TTrayIcon::TTrayIcon(platform::Platform& platform) : platform_(platform) {
  windowHandle_ = platform_.messageWindows.AllocateHWnd(
      [this](platform::WindowMessage& message) { TrayWndProc(message); });
}

TTrayIcon::~TTrayIcon() {
  if (InTray()) DeleteIcon();
  platform_.messageWindows.DeallocateHWnd(windowHandle_);
}

void TTrayIcon::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (designing_) return;
  if (value) {
    AddIcon();
  } else {
    DeleteIcon();
  }
}

void TTrayIcon::SetShowDesigning(bool value) {
  if (!designing_ || value == showDesigning_) return;
  showDesigning_ = value;
  if (value) {
    AddIcon();
  } else {
    DeleteIcon();
  }
}

void TTrayIcon::SetIcon(const QIcon* icon) {
  if (icon == &icon_) return;
  icon_ = icon ? *icon : QIcon();
  ModifyIcon();
}

void TTrayIcon::SetToolTip(const std::string& tip) {
  // tip may be toolTip_ itself (the deferred refresh), so cut before assigning.
  std::string cut = tip.substr(0, PrefixLength(tip, kTrayToolTipMaxChars, tip.size()));
  toolTip_ = std::move(cut);
  ModifyIcon();
}

void TTrayIcon::FillIconData() {
  iconData_.cbSize = 88;
  iconData_.hWnd = windowHandle_;
  iconData_.uID = 0;
  iconData_.uFlags = platform::NIF_MESSAGE | platform::NIF_ICON | platform::NIF_TIP;
  iconData_.uCallbackMessage = WM_TRAYNOTIFY;
  // Taken afresh each time, so a picture loaded straight into the owned icon is picked up.
  iconData_.hIcon = icon_.isNull() ? 0 : reinterpret_cast<platform::IconHandle>(&icon_);
  // 62 UTF-8 characters may need more bytes than the field holds: the field gets as many whole
  // characters as fit, while ToolTip keeps all 62.
  iconData_.szTip.fill('\0');
  const std::size_t n = PrefixLength(toolTip_, kTrayToolTipMaxChars, kTipFieldBytes);
  std::copy_n(toolTip_.begin(), n, iconData_.szTip.begin());
}

bool TTrayIcon::AddIcon() {
  FillIconData();
  const bool added = platform_.notificationArea.ShellNotifyIcon(platform::NotifyOp::Add, iconData_);
  // A tooltip read later from a form stream sends the loaded picture itself; without one, the
  // refresh does it once the message loop runs.
  if (toolTip_.empty()) platform_.messageWindows.PostMessage(windowHandle_, WM_TRAYREFRESH, 0, 0);
  return added;
}

bool TTrayIcon::ModifyIcon() {
  FillIconData();
  if (!active_) return true;
  return platform_.notificationArea.ShellNotifyIcon(platform::NotifyOp::Modify, iconData_);
}

bool TTrayIcon::DeleteIcon() {
  // The shell needs only hWnd and uID, which the last fill already holds.
  return platform_.notificationArea.ShellNotifyIcon(platform::NotifyOp::Delete, iconData_);
}

void TTrayIcon::PopupAtCursor() {
  const platform::Point p = platform_.app.CursorPos();
  if (PopupMenu) {
    // Without the foreground switch the menu would not close when the user clicks elsewhere.
    platform_.app.SetForegroundApplicationWindow();
    platform_.app.ProcessMessages();
    PopupMenu->Popup(p.X, p.Y);
  }
  if (OnRightClick) OnRightClick(*this, MouseButton::Right, ShiftState{}, p.X, p.Y);
}

void TTrayIcon::TrayWndProc(platform::WindowMessage& message) {
  if (message.Msg == WM_TRAYREFRESH) {
    SetToolTip(toolTip_);
  } else if (message.Msg == WM_TRAYNOTIFY) {
    switch (message.LParam) {
      case platform::WM_LBUTTONUP:
        if (OnClick) OnClick(*this);
        break;
      case platform::WM_LBUTTONDBLCLK:
        if (OnDblClick) OnDblClick(*this);
        break;
      case platform::WM_RBUTTONUP:
        PopupAtCursor();
        break;
      default:
        break;
    }
  } else {
    message.Result = platform_.messageWindows.DefWindowProc(windowHandle_, message.Msg,
                                                            message.WParam, message.LParam);
  }
}

}  // namespace quillop

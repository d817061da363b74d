#include "components/tray_icon.h"

#include "engine/text_encoding.h"

namespace quillop {

TrayIcon::TrayIcon(platform::Platform& platform) : platform_(platform) {
  platform::NotificationArea& area = platform_.notificationArea;
  connect(&area, &platform::NotificationArea::primaryActivated, this,
          &TrayIcon::OnPrimaryActivated);
  connect(&area, &platform::NotificationArea::doubleClicked, this, &TrayIcon::OnDoubleClicked);
  connect(&area, &platform::NotificationArea::contextRequested, this,
          &TrayIcon::OnContextRequested);
}

TrayIcon::~TrayIcon() {
  if (InTray()) platform_.notificationArea.Hide();
}

void TrayIcon::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (designing_) return;
  if (value) {
    AddIcon();
  } else {
    platform_.notificationArea.Hide();
  }
}

void TrayIcon::SetShowDesigning(bool value) {
  if (!designing_ || value == showDesigning_) return;
  showDesigning_ = value;
  if (value) {
    AddIcon();
  } else {
    platform_.notificationArea.Hide();
  }
}

void TrayIcon::SetIcon(const QIcon* icon) {
  if (icon == &icon_) return;
  icon_ = icon ? *icon : QIcon();
  ModifyIcon();
}

void TrayIcon::SetToolTip(const std::string& tip) {
  // tip may be toolTip_ itself (the deferred refresh), so cut before assigning.
  // A character is never split: a UTF-8 sequence, or a single byte of Windows-1252.
  std::string cut = tip.substr(0, PrefixLength(tip, kTrayToolTipMaxChars, DetectEncoding(tip)));
  toolTip_ = std::move(cut);
  ModifyIcon();
}

void TrayIcon::AddIcon() {
  SendIcon();
  // A tooltip read later from a form stream sends the loaded picture itself; without one, the
  // refresh does it once the event loop runs. Queued on this object, so it goes with it.
  if (toolTip_.empty()) {
    QMetaObject::invokeMethod(
        this, [this] { SetToolTip(toolTip_); }, Qt::QueuedConnection);
  }
}

void TrayIcon::ModifyIcon() {
  if (active_) SendIcon();
}

void TrayIcon::SendIcon() { platform_.notificationArea.Show(icon_, toolTip_); }

void TrayIcon::OnPrimaryActivated() {
  // A host that draws the menu itself knows no double click: its one click (activate) is the
  // way to the program, so it does what a double click does elsewhere.
  if (platform_.notificationArea.CurrentHost() == platform::NotificationArea::Host::MenuDrawing) {
    OnDoubleClicked();
    return;
  }
  if (OnClick) OnClick(*this);
}

void TrayIcon::OnDoubleClicked() {
  if (OnDblClick) OnDblClick(*this);
}

void TrayIcon::OnContextRequested(QPoint pos) {
  if (PopupMenu) {
    platform_.app.ProcessMessages();
    PopupMenu->Popup(pos.x(), pos.y());
  }
  if (OnRightClick) OnRightClick(*this, MouseButton::Right, ShiftState{}, pos.x(), pos.y());
}

}  // namespace quillop

#pragma once
// The program's icon in the notification area and its menu. What the user does on either
// comes out as a signal; the windows decide what it means.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace quillop {

// The tip keeps at most this many characters.
inline constexpr std::size_t kTrayToolTipMaxChars = 62;

class Tray final : public QObject {
  Q_OBJECT

 public:
  // The icon goes into the tray at once with picture (which may be empty) and no tip; the
  // tray is sent it again once the event loop runs.
  Tray(platform::Platform& platform, const QIcon& picture);
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  // The icon leaves the tray; a refresh still pending is dropped.
  ~Tray() override;

  // Bytes (UTF-8 where valid, else Windows-1252). Each "%LINE%" becomes a line break, then
  // the tip is cut to its first 62 characters, never inside a UTF-8 sequence.
  void ShowStatus(const std::string& text);
  const std::string& ToolTip() const { return toolTip_; }
  const QIcon& Picture() const { return picture_; }
  QMenu& Menu() { return menu_; }

 signals:
  // The icon's double click (on a tray that draws the menu, its one click) and the menu's
  // "Restore main window".
  void showRequested();
  void pickRequested();
  void manualPickRequested();
  void settingsRequested();
  void exitRequested();

 private:
  void BuildMenu();
  void SendIcon();
  void OnPrimaryActivated();
  void OnDoubleClicked();
  void OnContextRequested(QPoint pos);

  platform::Platform& platform_;
  QIcon picture_;
  std::string toolTip_;
  QMenu menu_;
};

}  // namespace quillop

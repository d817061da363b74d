#pragma once
// The program's icon in the notification area: shown or hidden with a picture and a tip, and
// the user's activity on it reported as signals. What each activity means is the caller's
// business, given the kind of tray the icon is on.

#include <QObject>
#include <QPoint>
#include <string>

class QIcon;
class QMenu;

namespace quillop::platform {

class NotificationArea : public QObject {
  Q_OBJECT

 public:
  NotificationArea() = default;
  NotificationArea(const NotificationArea&) = delete;
  NotificationArea& operator=(const NotificationArea&) = delete;
  ~NotificationArea() override = default;

  // Shows the icon with picture and tip, or changes both while it is shown. The tip is bytes
  // (UTF-8 where valid, else Windows-1252), shown as plain text on one line; an empty picture
  // shows an empty slot.
  virtual void Show(const QIcon& picture, const std::string& tip) = 0;
  virtual void Hide() = 0;

  // The menu for trays that draw menus themselves (not owned; null for none). Where the
  // program draws its own popup, it is told of the context request instead.
  virtual void SetMenu(QMenu* menu) = 0;

  enum class Host {
    None,        // no tray: the icon waits for one and nobody sees it
    Embedding,   // XEmbed: single and double clicks, the program draws its own popup
    MenuDrawing  // StatusNotifierItem: one kind of click (activate), the host draws the menu
  };
  // The kind of tray the icon is on now.
  virtual Host CurrentHost() const = 0;

 signals:
  // The left button, once; a double click reports this first. On a menu-drawing host, the
  // host's activation (its left click, each click of a double click).
  void primaryActivated();
  void doubleClicked();
  // The user asked for the context menu; pos is in screen coordinates.
  void contextRequested(QPoint pos);
  // The icon was made on a tray that appeared (or came back): CurrentHost may say another kind.
  void hostChanged();
};

}  // namespace quillop::platform

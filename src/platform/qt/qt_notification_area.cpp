#include "platform/qt/qt_notification_area.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "platform/qt/text_codec.h"

namespace quillop::platform {
namespace {

// Qt refuses to show a tray icon without a picture; a transparent one shows an empty slot.
QIcon PictureOrBlank(const QIcon& picture) {
  if (!picture.isNull()) return picture;
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

}  // namespace

QtNotificationArea::QtNotificationArea() = default;

QtNotificationArea::~QtNotificationArea() = default;

void QtNotificationArea::Show(const QIcon& picture, const std::string& tip) {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    // Queued: the handlers may open a menu or a box, which should not run inside the tray
    // window's own mouse handling.
    connect(
        icon_.get(), &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { Report(reason); }, Qt::QueuedConnection);
  }
  icon_->setIcon(PictureOrBlank(picture));
  icon_->setToolTip(DecodeBytes(tip));
  icon_->show();
}

void QtNotificationArea::Hide() {
  if (!icon_) return;
  icon_->hide();
  icon_.reset();
}

void QtNotificationArea::SetMenu(QMenu* menu) { menu_ = menu; }

void QtNotificationArea::Report(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      emit primaryActivated();
      break;
    case QSystemTrayIcon::DoubleClick:
      emit doubleClicked();
      break;
    case QSystemTrayIcon::Context:
      // Read when the request arrives: the pointer is still where the user clicked.
      emit contextRequested(QCursor::pos());
      break;
    default:
      break;
  }
}

}  // namespace quillop::platform

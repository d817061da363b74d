#include "platform/qt/qt_notification_area.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>

#include "platform/qt/one_line_text.h"
#include "platform/qt/plain_tool_tip.h"
#include "platform/qt/text_codec.h"
#include "platform/x11/qt_connection.h"
#include "platform/x11/tray_selection.h"

namespace quillop::platform {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Qt refuses to show a tray icon without a picture; a transparent one shows an empty slot.
QIcon PictureOrBlank(const QIcon& picture) {
  if (!picture.isNull()) return picture;
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// Whether Qt has put a StatusNotifierItem on the session bus for the icon: the only sign of
// which kind of tray it chose. Qt publishes the item on a bus connection of its own, so the
// sign is a second connection of this process on the bus.
bool PublishesItem(const QDBusConnection& bus) {
  const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
  if (!daemon) return false;
  const uint pid = static_cast<uint>(QCoreApplication::applicationPid());
  const QStringList names = daemon->registeredServiceNames().value();
  return std::any_of(names.begin(), names.end(), [&](const QString& name) {
    return name.startsWith(u':') && name != bus.baseService() &&
           daemon->servicePid(name).value() == pid;
  });
}

// How long to wait for the watcher's answer.
constexpr int kWatcherReplyMs = 1000;

// Asks the watcher whether a host is registered: then Qt makes a StatusNotifierItem.
QDBusMessage HostQuestion() {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  return get;
}

bool HostAnswer(const QDBusReply<QDBusVariant>& reply) {
  return reply.isValid() && reply.value().variant().toBool();
}

// Whether a watcher with a host runs on the session bus, waiting for the answer: a watcher
// that hangs must not hold the program up for D-Bus's default 25 s.
bool ItemHostPresent(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  return HostAnswer(bus.call(HostQuestion(), QDBus::Block, kWatcherReplyMs));
}

// Time between looks for a tray while there is none on an X display.
constexpr int kTrayLookoutMs = 2000;
// Time between questions to a new watcher that does not serve its object yet.
constexpr int kNewWatcherLookoutMs = 200;

}  // namespace

QtNotificationArea::QtNotificationArea()
    : watcher_(kWatcherService, QDBusConnection::sessionBus(),
               QDBusServiceWatcher::WatchForRegistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this,
          &QtNotificationArea::OnWatcherAppeared);
  // Qt makes an item only when a host is registered, which may follow the watcher.
  QDBusConnection::sessionBus().connect(
      kWatcherService, QStringLiteral("/StatusNotifierWatcher"), kWatcherService,
      QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(OnHostRegistered()));
  connect(&trayLookout_, &QTimer::timeout, this, &QtNotificationArea::LookForTray);
}

QtNotificationArea::~QtNotificationArea() = default;

void QtNotificationArea::Show(const QIcon& picture, const std::string& tip) {
  picture_ = PictureOrBlank(picture);
  tip_ = OneLineText(DecodeBytes(tip));
  shown_ = true;
  if (!icon_) {
    MakeIconWhenATrayRuns();
    return;
  }
  icon_->setIcon(picture_);
  icon_->setToolTip(ShownTip());
}

void QtNotificationArea::Hide() {
  shown_ = false;
  trayLookout_.stop();
  if (!icon_) return;
  icon_->hide();
  icon_.reset();
  registeredAsItem_ = false;
  remake_ = false;
}

void QtNotificationArea::SetMenu(QMenu* menu) {
  menu_ = menu;
  if (icon_ && registeredAsItem_) icon_->setContextMenu(menu_);
}

NotificationArea::Host QtNotificationArea::CurrentHost() const {
  if (registeredAsItem_) return Host::MenuDrawing;
  if (!icon_) return Host::None;
  return QSystemTrayIcon::isSystemTrayAvailable() ? Host::Embedding : Host::None;
}

void QtNotificationArea::OnWatcherAppeared() {
  if (!shown_) return;
  if (!icon_) {
    MakeIconWhenATrayRuns();
    return;
  }
  // A watcher takes its name before it serves its object, and refuses an item registered in
  // between: the icon is made again only once the watcher answers, or a host registers.
  remake_ = true;
  LookForTray();
  trayLookout_.start(kNewWatcherLookoutMs);
}

void QtNotificationArea::OnHostRegistered() {
  if (!shown_) return;
  if (!icon_) {
    MakeIconWhenATrayRuns();
    return;
  }
  // Already an item: a host joining the same watcher finds it there.
  if (registeredAsItem_ && !remake_) return;
  RemakeIcon();
}

void QtNotificationArea::RemakeIcon() {
  remake_ = false;
  trayLookout_.stop();
  icon_.reset();
  MakeIcon();
}

void QtNotificationArea::MakeIconWhenATrayRuns() {
  // Qt asks the session bus once, when the first icon is made, and keeps that answer: made
  // before any tray runs, the icon could never become an item.
  if (xcb::QtConnection() != nullptr) {
    if (!ItemHostPresent(QDBusConnection::sessionBus()) && !xcb::EmbeddingTrayPresent()) {
      trayLookout_.start(kTrayLookoutMs);  // an XEmbed tray gives no other sign
      return;
    }
  } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // Only an item can show here; the watcher's signals tell when a host comes.
    if (!ItemHostPresent(QDBusConnection::sessionBus())) return;
  }
  trayLookout_.stop();
  MakeIcon();
}

void QtNotificationArea::LookForTray() {
  if (!shown_ || (icon_ && !remake_)) {
    trayLookout_.stop();
    return;
  }
  if (!icon_ && xcb::EmbeddingTrayPresent()) {
    trayLookout_.stop();
    MakeIcon();
    return;
  }
  // The watcher is asked without waiting, so one that hangs never stalls the running program.
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (hostQuestionPending_ || !bus.isConnected()) return;
  hostQuestionPending_ = true;
  auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(HostQuestion(), kWatcherReplyMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    hostQuestionPending_ = false;
    const QDBusReply<QDBusVariant> reply(*call);
    if (!shown_ || (icon_ && !remake_)) return;
    // Any answer from a new watcher means it serves its object and takes items.
    if (icon_) {
      if (reply.isValid()) RemakeIcon();
      return;
    }
    if (!HostAnswer(reply)) return;
    trayLookout_.stop();
    MakeIcon();
  });
}

void QtNotificationArea::MakeIcon() {
  icon_ = std::make_unique<QSystemTrayIcon>();
  // Queued: the handlers may open a menu or a box, which should not run inside the tray
  // window's own mouse handling.
  connect(
      icon_.get(), &QSystemTrayIcon::activated, this,
      [this](QSystemTrayIcon::ActivationReason reason) { Report(reason); }, Qt::QueuedConnection);
  icon_->setIcon(picture_);
  // Set before the item is published: hosts read its menu once. On XEmbed it is taken back, so
  // a right click comes as Context and the program pops its own menu at the cursor.
  icon_->setContextMenu(menu_);
  icon_->show();
  registeredAsItem_ = PublishesItem(QDBusConnection::sessionBus());
  if (!registeredAsItem_) icon_->setContextMenu(nullptr);
  icon_->setToolTip(ShownTip());
  emit hostChanged();
}

QString QtNotificationArea::ShownTip() const {
  // A StatusNotifierItem host reads the tip as a subset of HTML.
  return registeredAsItem_ ? tip_.toHtmlEscaped() : PlainToolTip(tip_);
}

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

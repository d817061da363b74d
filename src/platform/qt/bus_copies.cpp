/*
 * Finds the running copies through the bus's queue for one name and asks one of them to show
 * itself. The constructor exports the object before it queues for the name, so a copy that others
 * can list is ready to be called. ProgramCopies keeps the listed bus names in copies_, and
 * BringForward looks an id up there, so an id holds only until the next ProgramCopies call.
 */
#include "platform/qt/bus_copies.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <utility>

namespace quillop::platform {
namespace {

// A copy or a bus that hangs must not hold the program up for D-Bus's default 25 s.
constexpr int kReplyMs = 1000;

const QString kInterface = QStringLiteral("org.example.quillop.Copy");

}  // namespace

const QString BusCopies::kServiceName = QStringLiteral("org.example.quillop");
const QString BusCopies::kObjectPath = QStringLiteral("/org/example/quillop");

BusCopies::BusCopies(QDBusConnection bus, std::function<void()> comeForward)
    : bus_(std::move(bus)), comeForward_(std::move(comeForward)) {
  if (!bus_.isConnected()) return;
  bus_.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus_.interface()->registerService(kServiceName, QDBusConnectionInterface::QueueService,
                                        QDBusConnectionInterface::DontAllowReplacement);
  // Being queued behind another owner counts as joined too: such a copy is listed, and has to
  // leave the queue at the end.
  joined_ = reply.isValid() && reply.value() != QDBusConnectionInterface::ServiceNotRegistered;
}

BusCopies::~BusCopies() {
  if (!bus_.isConnected()) return;
  bus_.unregisterObject(kObjectPath);
  if (joined_) bus_.interface()->unregisterService(kServiceName);
}

std::vector<ProgramCopy> BusCopies::ProgramCopies() {
  copies_.clear();
  if (joined_) {
    const QDBusMessage list =
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListQueuedOwners"))
        << kServiceName;
    const QDBusReply<QStringList> reply = bus_.call(list, QDBus::Block, kReplyMs);
    if (reply.isValid()) copies_ = reply.value();
  }
  // Cut off from the bus, this copy still counts itself.
  if (!copies_.contains(bus_.baseService())) copies_.append(bus_.baseService());
  std::vector<ProgramCopy> copies;
  for (qsizetype i = 0; i < copies_.size(); ++i) {
    // The third name, at index 2, gets id 3; 0 stays free to mean no window.
    copies.push_back({static_cast<WindowId>(i + 1), copies_[i] == bus_.baseService()});
  }
  return copies;
}

// The wait keeps this copy's windows painted, and lets a copy in this same process answer.
void BusCopies::BringForward(WindowId window) {
  // With three names listed, ids 1 to 3 pass. Before the first ProgramCopies call the list is
  // empty, so no id does.
  if (window == 0 || window > static_cast<WindowId>(copies_.size())) return;
  const QString& copy = copies_[static_cast<qsizetype>(window - 1)];
  if (copy == bus_.baseService() || !bus_.isConnected()) return;
  bus_.call(
      QDBusMessage::createMethodCall(copy, kObjectPath, kInterface, QStringLiteral("ComeForward")),
      QDBus::BlockWithGui, kReplyMs);
}

void BusCopies::ComeForward() {
  if (comeForward_) comeForward_();
}

}  // namespace quillop::platform

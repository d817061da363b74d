#include "platform/qt/local_copies.h"

#include <QByteArray>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <utility>

#include "files/runtime_folder.h"

namespace quillop::platform {
namespace {

// A copy that hangs must not hold up the one asking it.
constexpr int kWaitMs = 1000;

const QByteArray kComeForward = QByteArrayLiteral("come forward\n");

}  // namespace

std::optional<std::string> LocalCopies::Folder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  return PrivateRuntimeFolder(runtime.isEmpty() ? nullptr : runtime.constData(),
                              QDir::tempPath().toStdString(), "quillop");
}

LocalCopies::LocalCopies(std::optional<std::string> folder, std::function<void()> comeForward)
    : places_(std::move(folder)), comeForward_(std::move(comeForward)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] { Answer(); });
}

LocalCopies::~LocalCopies() { Leave(); }

std::vector<ProgramCopy> LocalCopies::Join() {
  const std::vector<CopyPlaces::Place> places = places_.Join();
  if (places.empty()) return {};
  if (!server_.isListening()) {
    // The place is ours: a socket left there is a crashed copy's.
    const QString path = QString::fromStdString(places_.SocketPath(places_.Own()));
    QLocalServer::removeServer(path);
    server_.listen(path);
  }
  std::vector<ProgramCopy> copies;
  for (const CopyPlaces::Place& place : places) {
    copies.push_back({static_cast<CopyId>(place.number), place.number == places_.Own()});
  }
  return copies;
}

void LocalCopies::Leave() {
  // The socket goes while the place is still ours: the next copy there makes its own.
  if (server_.isListening()) server_.close();
  places_.Leave();
}

void LocalCopies::BringForward(CopyId copy) {
  if (copy == 0 || copy == static_cast<CopyId>(places_.Own())) return;
  const std::string path = places_.SocketPath(static_cast<int>(copy));
  if (path.empty()) return;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path), QIODevice::WriteOnly);
  if (!socket.waitForConnected(kWaitMs)) return;
  socket.write(kComeForward);
  // Once written the request reaches the copy, even when this one ends right after.
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
}

void LocalCopies::Answer() {
  while (QLocalSocket* raw = server_.nextPendingConnection()) {
    connect(raw, &QLocalSocket::disconnected, raw, &QObject::deleteLater);
    const auto read = [this, socket = QPointer<QLocalSocket>(raw)] {
      if (!socket || socket->state() != QLocalSocket::ConnectedState) return;
      if (!socket->canReadLine()) {
        // Whoever sends more than the request without a line end is not a copy.
        if (socket->bytesAvailable() > kComeForward.size()) socket->abort();
        return;
      }
      const bool request = socket->readLine(kComeForward.size() + 1) == kComeForward;
      socket->disconnectFromServer();
      if (request && comeForward_) comeForward_();
    };
    connect(raw, &QLocalSocket::readyRead, this, read);
    // What came with the connection has been read already.
    read();
  }
}

}  // namespace quillop::platform

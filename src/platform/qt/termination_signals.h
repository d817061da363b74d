#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop's thread: the handler only
// writes a byte to a socket pair, which a QSocketNotifier reads. One instance at a time.

#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace quillop::platform {

class TerminationSignals final : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void Drain();

  std::function<void()> onSignal_;
  int fds_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;  // child of this
  struct sigaction previous_[3] = {};
};

}  // namespace quillop::platform

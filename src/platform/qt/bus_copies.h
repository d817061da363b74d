#pragma once
// The copies of this program on the session bus, for a display without a window list (a
// native Wayland session). Each copy queues for one well-known name; the queue, owner first,
// lists every running copy, and the bus drops a copy from it when the copy ends, however it
// ends. Bringing a copy forward is a call to the copy, which shows its own windows: on Wayland
// only a program can raise its windows.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/windows.h"

namespace quillop::platform {

class BusCopies final : public QObject, public Windows {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.example.quillop.Copy")

 public:
  // The name every copy queues for, and where each copy answers.
  static const QString kServiceName;
  static const QString kObjectPath;

  // Joins the queue on the bus and answers ComeForward with comeForward. Without a bus, this
  // copy is the only one found.
  BusCopies(QDBusConnection bus, std::function<void()> comeForward);
  ~BusCopies() override;

  // Owner first, then the queue in the order the copies joined it. A copy's id is its place
  // in the latest answer, from 1.
  std::vector<ProgramCopy> ProgramCopies() override;
  // Waits a second at most for the copy's answer, so the request is delivered even when this
  // copy ends right after.
  void BringForward(WindowId window) override;

 public slots:
  Q_SCRIPTABLE void ComeForward();

 private:
  QDBusConnection bus_;
  std::function<void()> comeForward_;
  bool joined_ = false;
  QStringList copies_;  // unique bus names, as last listed
};

}  // namespace quillop::platform

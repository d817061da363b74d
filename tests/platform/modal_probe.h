#pragma once
// Acts on the next modal dialog of type T once it is shown, from the dialog's own nested
// event loop, so that a test can check and close a box without blocking.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

namespace quillop::testing {

template <typename T>
void WhenModal(std::function<void(T*)> action) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
      timer->stop();
      timer->deleteLater();
      action(dialog);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
    }
  });
  timer->start(10);
}

}  // namespace quillop::testing

#pragma once
// Acts on the next modal dialog of type T once it is shown, from the dialog's own nested
// event loop, so that a test can check and close a box without blocking; and tells whether a
// window still takes a click while a box is open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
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

// A top-level window with one button: a window of the program, or the stand-in for the tray
// icon's window.
class ButtonWindow : public QWidget {
 public:
  ButtonWindow() : button(this) {
    resize(200, 100);
    button.setGeometry(10, 10, 80, 30);
  }
  void ShowActive() {
    show();
    activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(this));
  }
  QPushButton button;
};

// Clicks a shown button the way the window system delivers a click, so that a modal box that
// blocks the button's window stops it; true when the button was clicked.
inline bool ClickReaches(QAbstractButton& button) {
  bool clicked = false;
  const QMetaObject::Connection seen =
      QObject::connect(&button, &QAbstractButton::clicked, [&clicked] { clicked = true; });
  QWidget* window = button.window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    button.mapTo(window, button.rect().center()));
  QObject::disconnect(seen);
  return clicked;
}

}  // namespace quillop::testing

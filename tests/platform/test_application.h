#pragma once
// The program's application object that the widget test main runs.

#include <QCoreApplication>

#include "platform/qt/qt_application.h"

namespace quillop::testing {

inline platform::QtApplication& App() {
  return *static_cast<platform::QtApplication*>(QCoreApplication::instance());
}

}  // namespace quillop::testing

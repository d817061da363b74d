/*
 * Looks up Qt's own xcb connection; it stays Qt's, so callers use it but never disconnect it.
 */
#include "platform/x11/qt_connection.h"

#include <QGuiApplication>

namespace quillop::platform::xcb {

xcb_connection_t* QtConnection() {
  if (qGuiApp == nullptr) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace quillop::platform::xcb

/*
 * Loads cursor pictures under handles counted up from 1 and maps cursor numbers to those handles.
 * A control is bound to a number, not a picture, so giving the number another handle changes its
 * live controls too. Handle 0 means no cursor.
 */
#include "platform/qt/qt_cursor_table.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <algorithm>

// The resources live in a static library: nothing would pull them in unless referenced.
static void InitCursorResources() { Q_INIT_RESOURCE(cursors); }

namespace quillop::platform {

QtCursorTable::QtCursorTable() { InitCursorResources(); }

CursorHandle QtCursorTable::LoadCursor(const std::string& resourceName) {
  if (auto it = byName_.find(resourceName); it != byName_.end()) return it->second;
  const QString path = QStringLiteral(":/cursors/") +
                       QString::fromStdString(resourceName).toLower() + QStringLiteral(".png");
  QPixmap picture;
  // A failed load is not remembered, so the next call with this name tries again.
  if (!picture.load(path)) return 0;
  const CursorHandle handle = next_++;
  loaded_.emplace(handle, QCursor(picture, 0, 0));
  byName_.emplace(resourceName, handle);
  return handle;
}

void QtCursorTable::SetCursor(int number, CursorHandle handle) {
  if (handle == 0) {
    registered_.erase(number);
  } else {
    registered_[number] = handle;
  }
  // Destroyed controls leave null pointers, which must go before the loop dereferences them.
  std::erase_if(bound_, [](const auto& entry) { return entry.first.isNull(); });
  for (const auto& [control, boundNumber] : bound_) {
    if (boundNumber == number) Show(*control, number);
  }
}

CursorHandle QtCursorTable::Cursor(int number) const {
  const auto it = registered_.find(number);
  return it == registered_.end() ? 0 : it->second;
}

void QtCursorTable::BindControl(QWidget& control, int number) {
  // Dropping the earlier binding leaves a control only its latest number.
  std::erase_if(bound_, [&control](const auto& entry) {
    return entry.first.isNull() || entry.first.data() == &control;
  });
  bound_.emplace_back(&control, number);
  Show(control, number);
}

void QtCursorTable::Show(QWidget& control, int number) const {
  // An unregistered number gives handle 0, which loaded_ never holds.
  const auto it = loaded_.find(Cursor(number));
  if (it == loaded_.end()) {
    control.unsetCursor();
  } else {
    control.setCursor(it->second);
  }
}

}  // namespace quillop::platform

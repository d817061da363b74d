#pragma once
// The cursor table on Qt: cursor resources are PNG pictures under ":/cursors/" named after
// the resource in lower case, with the hot spot at their top-left corner.

#include <QCursor>
#include <QPointer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cursor_table.h"

namespace quillop::platform {

class QtCursorTable final : public CursorTable {
 public:
  QtCursorTable();

  CursorHandle LoadCursor(const std::string& resourceName) override;
  void SetCursor(int number, CursorHandle handle) override;
  CursorHandle Cursor(int number) const override;
  void BindControl(QWidget& control, int number) override;

 private:
  void Show(QWidget& control, int number) const;

  std::map<std::string, CursorHandle> byName_;
  std::map<CursorHandle, QCursor> loaded_;
  std::map<int, CursorHandle> registered_;
  std::vector<std::pair<QPointer<QWidget>, int>> bound_;
  CursorHandle next_ = 1;
};

}  // namespace quillop::platform

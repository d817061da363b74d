#pragma once
// The screen's cursor table: cursors loaded from the program's resources, registered under
// numbers, and controls that show whatever is registered under their cursor number.

#include <cstdint>
#include <string>

class QWidget;

namespace quillop::platform {

// A loaded cursor of the table; 0 is none.
using CursorHandle = std::uintptr_t;

class CursorTable {
 public:
  CursorTable() = default;
  CursorTable(const CursorTable&) = delete;
  CursorTable& operator=(const CursorTable&) = delete;
  virtual ~CursorTable() = default;

  // The cursor resource of that name (such as "CRHANDPTN"); 0 when it cannot be loaded.
  // Loading the same name again gives the same handle.
  virtual CursorHandle LoadCursor(const std::string& resourceName) = 0;

  // Registers handle under number, replacing the entry there; 0 only removes the entry.
  // Every control bound to number shows the new cursor at once.
  virtual void SetCursor(int number, CursorHandle handle) = 0;
  virtual CursorHandle Cursor(int number) const = 0;

  // The control shows what is registered under number, now and after later registrations;
  // the default cursor while nothing is. Binding again replaces the control's number. The
  // binding ends with the control.
  virtual void BindControl(QWidget& control, int number) = 0;
};

}  // namespace quillop::platform

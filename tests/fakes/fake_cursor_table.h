#pragma once
// A recording cursor table: resources come from a table the test fills, and each control
// "shows" the handle registered under its bound number.

#include <map>
#include <string>
#include <vector>

#include "platform/cursor_table.h"

namespace quillop::fakes {

class FakeCursorTable final : public platform::CursorTable {
 public:
  platform::CursorHandle LoadCursor(const std::string& resourceName) override {
    loads.push_back(resourceName);
    const auto it = resources.find(resourceName);
    return it == resources.end() ? 0 : it->second;
  }
  void SetCursor(int number, platform::CursorHandle handle) override {
    if (handle == 0) {
      registered.erase(number);
    } else {
      registered[number] = handle;
    }
  }
  platform::CursorHandle Cursor(int number) const override {
    const auto it = registered.find(number);
    return it == registered.end() ? 0 : it->second;
  }
  void BindControl(QWidget& control, int number) override { bindings[&control] = number; }

  // The handle the control shows; 0 for the default cursor.
  platform::CursorHandle Shown(const QWidget& control) const {
    const auto it = bindings.find(&control);
    return it == bindings.end() ? 0 : Cursor(it->second);
  }

  std::map<std::string, platform::CursorHandle> resources{{"CRHANDPTN", 7}};
  std::vector<std::string> loads;
  std::map<int, platform::CursorHandle> registered;
  std::map<const QWidget*, int> bindings;
};

}  // namespace quillop::fakes

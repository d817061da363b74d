#pragma once
// Main window outputs that show nothing: for callers without windows (the command-line pick,
// benchmarks). The list only counts its entries; the count label keeps its last text.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/main_window_outputs.h"

namespace quillop {

class SilentOutputs final : public MainWindowOutputs {
 public:
  void SetLastTagline(const std::string&) override {}
  void ClearLastResultMemo() override {}
  void SetLastResultMemoText(const std::string&) override {}
  bool ShowsLastResultMemo() const override { return false; }
  void ClearSourceMemo() override {}
  void AddSourceMemoLine(const std::string&) override {}
  void ClearTaglineList() override { entries = 0; }
  void AddTaglines(std::vector<std::string> list) override { entries += list.size(); }
  int TaglineListCount() const override { return static_cast<int>(entries); }
  int TaglineListSelection() const override { return -1; }
  std::string TaglineListEntry(int) const override { return {}; }
  void SetTaglineListHint(const std::string&) override {}
  void SetNumberOfTagsLabel(const std::string& text) override { label = text; }
  void SetWarning32000Visible(bool) override {}
  void SetTrayToolTip(const std::string&) override {}
  void ShowMainWindow() override {}
  void Beep() override {}
  void InformationBox(const std::string&) override {}

  std::size_t entries = 0;
  std::string label;
};

}  // namespace quillop

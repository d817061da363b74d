#pragma once
// The main window outputs of the command-line pick: nothing is shown while the engine runs;
// the command prints the engine's report or the tagline itself afterwards.

#include <string>
#include <vector>

#include "engine/main_window_outputs.h"

namespace quillop::cli {

class ConsoleOutputs final : public MainWindowOutputs {
 public:
  void SetLastTagline(const std::string&) override {}
  void ClearLastResultMemo() override {}
  void SetLastResultMemoText(const std::string&) override {}
  void ClearSourceMemo() override {}
  void AddSourceMemoLine(const std::string&) override {}
  void ClearTaglineList() override {}
  void AddTaglines(std::vector<std::string>) override {}
  int TaglineListCount() const override { return 0; }
  int TaglineListSelection() const override { return -1; }
  std::string TaglineListEntry(int) const override { return {}; }
  void SetTaglineListHint(const std::string&) override {}
  void SetNumberOfTagsLabel(const std::string&) override {}
  void SetWarning32000Visible(bool) override {}
  void SetTrayToolTip(const std::string&) override {}
  void ShowMainWindow() override {}
  void Beep() override {}
  void InformationBox(const std::string&) override {}
};

}  // namespace quillop::cli

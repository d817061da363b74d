/*
 * Each override that changes something first logs its call, then updates the matching public
 * field, so the log and the fields stay in step. The const queries answer from those same fields
 * and leave no log entry. Nothing resets the log or the counters, so they add up over the object's
 * whole life.
 */
#pragma once
// A recording MainWindowOutputs for Qt-free tests: keeps the state that a main window would
// show and a log of every call in order, so tests can check both what is shown and the
// order in which it was set.

#include <string>
#include <vector>

#include "engine/main_window_outputs.h"

namespace quillop::fakes {

class RecordingOutputs final : public MainWindowOutputs {
 public:
  // The log: one entry per call, "Name" or "Name: argument".
  std::vector<std::string> calls;

  std::string lastTagline;
  std::string lastResultMemo;
  std::vector<std::string> sourceMemo;
  std::vector<std::string> taglineList;
  // Index into taglineList, -1 for no selection. No override selects an entry, so a test that
  // needs a selection assigns it here.
  int selection = -1;
  std::string taglineListHint;
  std::string numberOfTagsLabel;
  bool warning32000Visible = false;
  std::string trayToolTip;
  int mainWindowShown = 0;
  int beeps = 0;
  std::vector<std::string> informationBoxes;

  void SetLastTagline(const std::string& text) override {
    Log("SetLastTagline", text);
    lastTagline = text;
  }
  void ClearLastResultMemo() override {
    Log("ClearLastResultMemo");
    // Leaves the same state as setting an empty text; only the log tells the two apart.
    lastResultMemo.clear();
  }
  void SetLastResultMemoText(const std::string& text) override {
    Log("SetLastResultMemoText", text);
    lastResultMemo = text;
  }
  void ClearSourceMemo() override {
    Log("ClearSourceMemo");
    sourceMemo.clear();
  }
  void AddSourceMemoLine(const std::string& line) override {
    Log("AddSourceMemoLine", line);
    sourceMemo.push_back(line);
  }
  void ClearTaglineList() override {
    Log("ClearTaglineList");
    taglineList.clear();
    // An index kept from the old list would point past the end of the emptied one.
    selection = -1;
  }
  void AddTaglines(std::vector<std::string> entries) override {
    // Logs the size of the batch, not its texts: three entries give "AddTaglines: 3".
    Log("AddTaglines", std::to_string(entries.size()));
    // Appends, so earlier entries keep their indices and the selection stays valid.
    taglineList.insert(taglineList.end(), entries.begin(), entries.end());
  }
  int TaglineListCount() const override { return static_cast<int>(taglineList.size()); }
  int TaglineListSelection() const override { return selection; }
  std::string TaglineListEntry(int index) const override {
    // A selection of -1 becomes a huge unsigned index, so at() throws std::out_of_range for it as
    // for an index past the end.
    return taglineList.at(static_cast<std::size_t>(index));
  }
  void SetTaglineListHint(const std::string& hint) override {
    Log("SetTaglineListHint", hint);
    taglineListHint = hint;
  }
  void SetNumberOfTagsLabel(const std::string& text) override {
    Log("SetNumberOfTagsLabel", text);
    numberOfTagsLabel = text;
  }
  void SetWarning32000Visible(bool visible) override {
    Log("SetWarning32000Visible", visible ? "true" : "false");
    warning32000Visible = visible;
  }
  void SetTrayToolTip(const std::string& text) override {
    Log("SetTrayToolTip", text);
    trayToolTip = text;
  }
  void ShowMainWindow() override {
    Log("ShowMainWindow");
    ++mainWindowShown;
  }
  void Beep() override {
    Log("Beep");
    ++beeps;
  }
  void InformationBox(const std::string& text) override {
    Log("InformationBox", text);
    informationBoxes.push_back(text);
  }

 private:
  void Log(const char* name) { calls.emplace_back(name); }
  // An empty argument still leaves the colon and space, as in "SetTrayToolTip: ".
  void Log(const char* name, const std::string& argument) {
    calls.push_back(std::string(name) + ": " + argument);
  }
};

}  // namespace quillop::fakes

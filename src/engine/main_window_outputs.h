#pragma once
// The places where the engine and the start-up show what the user sees. The main window
// implements them with its controls; the command-line pick and the tests with plain records.
// Every text is bytes as the files hold them; nothing is converted on the way.

#include <string>
#include <vector>

namespace quillop {

class MainWindowOutputs {
 public:
  MainWindowOutputs() = default;
  MainWindowOutputs(const MainWindowOutputs&) = delete;
  MainWindowOutputs& operator=(const MainWindowOutputs&) = delete;
  virtual ~MainWindowOutputs() = default;

  // LastTagline: one line of status text.
  virtual void SetLastTagline(const std::string& text) = 0;

  // LastResultMemo: the last destination text or the last error. The text holds CR LF
  // line breaks only.
  virtual void ClearLastResultMemo() = 0;
  virtual void SetLastResultMemoText(const std::string& text) = 0;
  // False where nothing shows the memo: the finished destination is then not read back
  // (it may be a pipe or a terminal that cannot be read).
  virtual bool ShowsLastResultMemo() const { return true; }

  // SourceMemo: the source template as a list of lines.
  virtual void ClearSourceMemo() = 0;
  virtual void AddSourceMemoLine(const std::string& line) = 0;

  // ListBoxManual: entries keep their original bytes; at most one is selected.
  virtual void ClearTaglineList() = 0;
  virtual void AddTaglines(std::vector<std::string> entries) = 0;  // appended in order
  virtual int TaglineListCount() const = 0;
  virtual int TaglineListSelection() const = 0;  // -1 when nothing is selected
  virtual std::string TaglineListEntry(int index) const = 0;
  virtual void SetTaglineListHint(const std::string& hint) = 0;

  virtual void SetNumberOfTagsLabel(const std::string& text) = 0;
  virtual void SetWarning32000Visible(bool visible) = 0;

  // The tray icon keeps at most 62 characters of it.
  virtual void SetTrayToolTip(const std::string& text) = 0;

  // Make the main window visible and bring it to the front.
  virtual void ShowMainWindow() = 0;

  // The default beep (MessageBeep 0) and the information box (OK button, no icon,
  // the application title as caption).
  virtual void Beep() = 0;
  virtual void InformationBox(const std::string& text) = 0;
};

}  // namespace quillop

#pragma once
// The source memo as lines: one text block per file line, each remembering the bytes it was
// shown from, so a line the user did not change is saved back byte for byte.

#include <string>
#include <vector>

class QPlainTextEdit;

namespace quillop {

// Text the program puts into the memo (a file read, a pick) is no edit of the user's: once the
// fill is over, however it ended, the memo counts as holding no unsaved edits.
class MemoFill {
 public:
  explicit MemoFill(QPlainTextEdit& memo) : memo_(memo) {}
  ~MemoFill();
  MemoFill(const MemoFill&) = delete;
  MemoFill& operator=(const MemoFill&) = delete;

 private:
  QPlainTextEdit& memo_;
};

// Appends one file line as the memo's last line. A line feed or a line or paragraph separator
// inside a line (ordinary characters by the line rules) is shown as a mark, so the line stays
// one line (platform/qt/one_line_text.h).
void AppendMemoLine(QPlainTextEdit& memo, const std::string& bytes);

// The memo's lines as bytes. An empty last line that the user made (by ending the text with
// a line break) is not a line; an empty memo has no lines. Changed lines are encoded like
// the memo's file: Windows-1252 when any shown line was, else UTF-8.
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);

}  // namespace quillop

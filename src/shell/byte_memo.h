#pragma once
// The editor's memo: a plain multi-line text held as UTF-8 bytes exactly as given. Lines end
// only at CR, LF and CR LF, so U+2028 and U+2029 stay characters of their line (shown as
// marks); long lines wrap on the screen only; Enter, and pasted line breaks, give the line
// break of the line ends set (CR LF unless told).
// Built for large files: the text is held once, in a gap buffer, and laid out as it is seen.

#include <Qsci/qsciscintilla.h>

#include <string_view>

#include "engine/line_ends.h"

namespace quillop {

class ByteMemo final : public QsciScintilla {
  Q_OBJECT

 public:
  explicit ByteMemo(QWidget* parent = nullptr);

  // Empties the memo and forgets what Undo could bring back.
  void Clear();
  // Replaces the text; Undo starts afresh, the caret at the start, and the text counts as
  // unmodified (isModified) until the next edit.
  void Load(std::string_view utf8);
  // The line break that Enter and pasted line breaks give from now on.
  void SetLineEnds(LineEnds ends);
  // The whole text; valid until the next change.
  std::string_view Bytes() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The widget's font and palette as the text's look.
  void ApplyLook();
};

}  // namespace quillop

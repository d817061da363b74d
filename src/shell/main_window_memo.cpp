#include "shell/main_window_memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "platform/qt/one_line_text.h"
#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

// The bytes a block was filled from and the text it was shown as.
class LineOrigin final : public QTextBlockUserData {
 public:
  explicit LineOrigin(std::string bytes)
      : shown(std::move(bytes)), display(platform::OneLineText(shown.Text())) {}
  platform::ShownText shown;
  QString display;
};

const LineOrigin* OriginOf(const QTextBlock& block) {
  return static_cast<const LineOrigin*>(block.userData());
}

// The lines of an edited block. Where its text still agrees with what was shown, at its start
// and its end, the original characters come back as they were; in between, a mark stands for
// its character again, and a line separator the user typed (Shift+Enter), which shows as a
// line break, ends a line.
std::vector<QString> EditedLines(const QString& text, const LineOrigin* origin) {
  const QString shown = origin ? origin->display : QString();
  const QString original = origin ? origin->shown.Text() : QString();
  const qsizetype limit = std::min(text.size(), shown.size());
  qsizetype head = 0;
  while (head < limit && text[head] == shown[head]) ++head;
  qsizetype tail = 0;
  while (tail < limit - head && text[text.size() - 1 - tail] == shown[shown.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<QString> lines;
  for (const QString& part :
       text.sliced(head, text.size() - head - tail).split(QChar::LineSeparator)) {
    lines.push_back(platform::UnmarkedText(part));
  }
  lines.front().prepend(original.first(head));
  lines.back().append(original.last(tail));
  return lines;
}

}  // namespace

MemoFill::~MemoFill() { memo_.document()->setModified(false); }

void AppendMemoLine(QPlainTextEdit& memo, const std::string& bytes) {
  QTextDocument* doc = memo.document();
  QTextCursor cursor(doc);
  cursor.movePosition(QTextCursor::End);
  const QTextBlock last = doc->lastBlock();
  const bool fresh = doc->blockCount() == 1 && last.text().isEmpty() && !OriginOf(last);
  if (!fresh) cursor.insertBlock();
  auto origin = std::make_unique<LineOrigin>(bytes);
  cursor.insertText(origin->display);
  cursor.block().setUserData(origin.release());
}

std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
  const QTextDocument* doc = memo.document();
  auto preferred = TextEncoding::kUtf8;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const LineOrigin* origin = OriginOf(b);
    if (origin && origin->shown.Encoding() == TextEncoding::kWindows1252) {
      preferred = TextEncoding::kWindows1252;
      break;
    }
  }
  std::vector<std::string> lines;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const LineOrigin* origin = OriginOf(b);
    const QString text = b.text();
    const bool lastBlock = !b.next().isValid();
    const bool loadedEmptyLine = origin && origin->shown.Bytes().empty();
    if (lastBlock && text.isEmpty() && !loadedEmptyLine) break;
    if (origin && text == origin->display) {
      lines.push_back(origin->shown.Bytes());
    } else {
      for (const QString& line : EditedLines(text, origin)) {
        lines.push_back(platform::EncodeText(line, preferred));
      }
    }
  }
  return lines;
}

}  // namespace quillop

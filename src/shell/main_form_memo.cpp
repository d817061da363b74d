#include "shell/main_form_memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

constexpr char16_t kShownLineFeed = 0x240A;

// The bytes a block was filled from and the text it was shown as.
class LineOrigin final : public QTextBlockUserData {
 public:
  explicit LineOrigin(std::string bytes) : shown(std::move(bytes)) {
    display = shown.Text();
    // A paragraph separator would split the block, so it is shown like a line feed.
    display.replace(QChar(u'\n'), QChar(kShownLineFeed));
    display.replace(QChar::ParagraphSeparator, QChar(kShownLineFeed));
  }
  platform::ShownText shown;
  QString display;
};

const LineOrigin* OriginOf(const QTextBlock& block) {
  return static_cast<const LineOrigin*>(block.userData());
}

}  // namespace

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
  auto preferred = platform::ByteEncoding::Utf8;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const LineOrigin* origin = OriginOf(b);
    if (origin && origin->shown.Encoding() == platform::ByteEncoding::Windows1252) {
      preferred = platform::ByteEncoding::Windows1252;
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
      QString plain = text;
      plain.replace(QChar(kShownLineFeed), QChar(u'\n'));
      // Shift+Enter puts a line separator into the block: it shows as a line break, so the
      // block is saved as that many lines.
      for (const QString& part : plain.split(QChar::LineSeparator)) {
        lines.push_back(platform::EncodeText(part, preferred));
      }
    }
  }
  return lines;
}

}  // namespace quillop

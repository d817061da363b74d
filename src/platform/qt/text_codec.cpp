/*
 * Converts between bytes and screen text with UTF-8 as the step in between, while ShownText keeps
 * the source bytes and their encoding so that an edited text returns to that encoding where it
 * fits.
 */
#include "platform/qt/text_codec.h"

#include <QStringDecoder>

#include <optional>
#include <utility>

namespace quillop::platform {

QString DecodeBytes(std::string_view bytes) { return DecodeBytes(bytes, DetectEncoding(bytes)); }

QString DecodeBytes(std::string_view bytes, TextEncoding encoding) {
  const std::string utf8 =
      encoding == TextEncoding::kUtf8 ? std::string() : ToUtf8(bytes, encoding);
  // The view may point into utf8, which therefore has to live until the decoding is done.
  const std::string_view view = encoding == TextEncoding::kUtf8 ? bytes : utf8;
  // A leading byte-order mark is text too: kept, so it goes back when the text is saved.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(view.data(), static_cast<qsizetype>(view.size())));
}

std::string EncodeText(const QString& text, TextEncoding preferred) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  if (std::optional<std::string> bytes = FromUtf8(view, preferred)) return *std::move(bytes);
  return std::string(view);
}

// encoding_ is detected from bytes_, not from the moved-from argument, which works because bytes_
// is declared first.
ShownText::ShownText(std::string bytes)
    : bytes_(std::move(bytes)), encoding_(DetectEncoding(bytes_)) {
  text_ = DecodeBytes(bytes_, encoding_);
}

std::string ShownText::BytesFor(const QString& text) const {
  if (text == text_) return bytes_;
  return EncodeText(text, encoding_);
}

}  // namespace quillop::platform

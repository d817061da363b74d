#pragma once
// Bytes to screen text and back, losslessly: valid UTF-8 is shown as UTF-8, anything else as
// Windows-1252 (engine/text_encoding.h). Encoding a text that the user did not change gives
// back the original bytes.

#include <QString>
#include <string>
#include <string_view>

#include "engine/text_encoding.h"

namespace quillop::platform {

QString DecodeBytes(std::string_view bytes);
QString DecodeBytes(std::string_view bytes, TextEncoding encoding);

// Encodes as Windows-1252 when preferred and every character fits, else as UTF-8.
std::string EncodeText(const QString& text, TextEncoding preferred);

// Remembers the bytes a text was shown from, so an unchanged text goes back byte for byte.
class ShownText {
 public:
  ShownText() = default;
  explicit ShownText(std::string bytes);

  const std::string& Bytes() const { return bytes_; }
  const QString& Text() const { return text_; }
  TextEncoding Encoding() const { return encoding_; }

  // The bytes for text as it stands now: the original when unchanged.
  std::string BytesFor(const QString& text) const;

 private:
  std::string bytes_;
  QString text_;
  TextEncoding encoding_ = TextEncoding::kUtf8;
};

}  // namespace quillop::platform

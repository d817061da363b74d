#pragma once
// Bytes to screen text and back, losslessly: valid UTF-8 is shown as UTF-8, anything else as
// Windows-1252 (all 256 bytes map, the five unassigned ones to the C1 controls of the same
// number). Encoding a text that the user did not change gives back the original bytes.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quillop::platform {

enum class ByteEncoding { Utf8, Windows1252 };

bool IsValidUtf8(std::string_view bytes);
ByteEncoding DetectEncoding(std::string_view bytes);

QString DecodeBytes(std::string_view bytes);
QString DecodeBytes(std::string_view bytes, ByteEncoding encoding);

// The bytes as UTF-8 text: unchanged when they are UTF-8, else each Windows-1252 byte as its
// character.
std::string ToUtf8(std::string_view bytes, ByteEncoding encoding);

// UTF-8 text as bytes of the encoding; nullopt when a character has no byte there.
std::optional<std::string> FromUtf8(std::string_view utf8, ByteEncoding encoding);

// Encodes as Windows-1252 when preferred and every character fits, else as UTF-8.
std::string EncodeText(const QString& text, ByteEncoding preferred);

// Remembers the bytes a text was shown from, so an unchanged text goes back byte for byte.
class ShownText {
 public:
  ShownText() = default;
  explicit ShownText(std::string bytes);

  const std::string& Bytes() const { return bytes_; }
  const QString& Text() const { return text_; }
  ByteEncoding Encoding() const { return encoding_; }

  // The bytes for text as it stands now: the original when unchanged.
  std::string BytesFor(const QString& text) const;

 private:
  std::string bytes_;
  QString text_;
  ByteEncoding encoding_ = ByteEncoding::Utf8;
};

}  // namespace quillop::platform

#include "platform/qt/text_codec.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <utility>

namespace quillop::platform {
namespace {

// 0x80..0x9F of Windows-1252; the unassigned bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t FromAnsi(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// -1 when the character has no Windows-1252 byte.
int ToAnsi(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      const std::size_t at = i + static_cast<std::size_t>(k);
      if (at >= n) return false;
      const auto cc = static_cast<unsigned char>(bytes[at]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

ByteEncoding DetectEncoding(std::string_view bytes) {
  return IsValidUtf8(bytes) ? ByteEncoding::Utf8 : ByteEncoding::Windows1252;
}

QString DecodeBytes(std::string_view bytes) { return DecodeBytes(bytes, DetectEncoding(bytes)); }

QString DecodeBytes(std::string_view bytes, ByteEncoding encoding) {
  if (encoding == ByteEncoding::Utf8) {
    // A leading byte-order mark is text too: kept, so it goes back when the text is saved.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char b : bytes) *out++ = QChar(FromAnsi(static_cast<unsigned char>(b)));
  return text;
}

std::string EncodeText(const QString& text, ByteEncoding preferred) {
  if (preferred == ByteEncoding::Windows1252) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    bool fits = true;
    for (QChar ch : text) {
      const int b = ToAnsi(ch.unicode());
      if (b < 0) {
        fits = false;
        break;
      }
      bytes.push_back(static_cast<char>(b));
    }
    if (fits) return bytes;
  }
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

ShownText::ShownText(std::string bytes)
    : bytes_(std::move(bytes)), encoding_(DetectEncoding(bytes_)) {
  text_ = DecodeBytes(bytes_, encoding_);
}

std::string ShownText::BytesFor(const QString& text) const {
  if (text == text_) return bytes_;
  return EncodeText(text, encoding_);
}

}  // namespace quillop::platform

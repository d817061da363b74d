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

// The code point of the UTF-8 sequence at i, moving i behind it; -1 for an invalid sequence
// (overlong, a surrogate, beyond U+10FFFF or cut short).
std::int32_t NextCodePoint(std::string_view bytes, std::size_t& i) {
  const auto c = static_cast<unsigned char>(bytes[i]);
  if (c < 0x80) {
    ++i;
    return c;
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
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    const std::size_t at = i + static_cast<std::size_t>(k);
    if (at >= bytes.size()) return -1;
    const auto cc = static_cast<unsigned char>(bytes[at]);
    if ((cc & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return -1;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return static_cast<std::int32_t>(cp);
}

void AppendUtf8(char16_t ch, std::string& out) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (NextCodePoint(bytes, i) < 0) return false;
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

std::string ToUtf8(std::string_view bytes, ByteEncoding encoding) {
  if (encoding == ByteEncoding::Utf8) return std::string(bytes);
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(FromAnsi(static_cast<unsigned char>(b)), utf8);
  return utf8;
}

std::optional<std::string> FromUtf8(std::string_view utf8, ByteEncoding encoding) {
  if (encoding == ByteEncoding::Utf8) return std::string(utf8);
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::int32_t cp = NextCodePoint(utf8, i);
    const int b = cp < 0 || cp > 0xFFFF ? -1 : ToAnsi(static_cast<char16_t>(cp));
    if (b < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

std::string EncodeText(const QString& text, ByteEncoding preferred) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  if (std::optional<std::string> bytes = FromUtf8(view, preferred)) return *std::move(bytes);
  return std::string(view);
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

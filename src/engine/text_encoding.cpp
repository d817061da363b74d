/*
 * Tells UTF-8 from Windows-1252, converts between the two and measures text in characters of
 * either. Detection runs the bytes through a validating state machine, and whatever fails it
 * counts as Windows-1252. Conversions go through code points, one table serving both directions.
 * The decoder does no checking of its own, so UTF-8 must be validated before it is decoded. The
 * tag pass uses the measuring functions to limit kept text without cutting a character.
 */
#include "engine/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillop {
namespace {

// 0x80..0x9F of Windows-1252; the unassigned bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t FromWindows1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// -1 when the character has no Windows-1252 byte.
int ToWindows1252(std::int32_t ch) {
  // 0x80..0x9F is left to the table search: 0x81 finds itself at index 1 and comes back as 0x81,
  // while 0x80 stands nowhere in the table and gives -1.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// The code point of the valid UTF-8 sequence at i, moving i behind it.
std::int32_t NextCodePoint(std::string_view utf8, std::size_t& i) {
  const auto c = static_cast<unsigned char>(utf8[i++]);
  if (c < 0x80) return c;
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F,
  // so cp goes 0x2, 0x82, 0x20AC.
  std::int32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < utf8.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
  }
  return cp;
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

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// The state outlives the call, so a sequence may begin in one piece and end in the next. Once
// invalid, the check stays invalid.
void Utf8Check::Add(std::string_view piece) {
  for (const char ch : piece) {
    if (invalid_) return;
    const auto c = static_cast<unsigned char>(ch);
    if (pending_ > 0) {
      if (c < low_ || c > high_) {
        invalid_ = true;
        return;
      }
      --pending_;
      // A narrowed range holds for the first continuation byte only; the later ones may be
      // anything in 0x80..0xBF.
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (c < 0x80) continue;
    // The lead byte rules out overlong forms, surrogates and code points beyond U+10FFFF by
    // the range it allows its first continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
      pending_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      pending_ = 2;
      if (c == 0xE0) low_ = 0xA0;
      if (c == 0xED) high_ = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      pending_ = 3;
      if (c == 0xF0) low_ = 0x90;
      if (c == 0xF4) high_ = 0x8F;
    } else {
      // Reached by a continuation byte with no lead before it, by 0xC0 and 0xC1, and by 0xF5 and
      // above.
      invalid_ = true;
    }
  }
}

bool IsValidUtf8(std::string_view bytes) {
  Utf8Check check;
  check.Add(bytes);
  return check.Valid();
}

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Pure ASCII is valid UTF-8 and so reports kUtf8.
TextEncoding DetectEncoding(std::string_view bytes) {
  return IsValidUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
}

std::string ToUtf8(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(bytes);
  std::string utf8;
  // A lower bound only: byte 0x80 grows to the three bytes E2 82 AC.
  utf8.reserve(bytes.size());
  for (const char b : bytes) AppendUtf8(FromWindows1252(static_cast<unsigned char>(b)), utf8);
  return utf8;
}

std::optional<std::string> FromUtf8(std::string_view utf8, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(utf8);
  if (!IsValidUtf8(utf8)) return std::nullopt;
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = ToWindows1252(NextCodePoint(utf8, i));
    // One character without a Windows-1252 byte fails the whole conversion; no partial text is
    // returned.
    if (b < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

std::size_t PrefixLength(std::string_view text, std::size_t maxChars, TextEncoding encoding) {
  if (encoding == TextEncoding::kWindows1252) return std::min(text.size(), maxChars);
  std::size_t end = 0;
  for (std::size_t chars = 0; chars < maxChars && end < text.size(); ++chars) {
    // The first byte is taken whatever it is, so the loop advances even on a stray continuation
    // byte. With maxChars 1, C3 A9 41 gives 2.
    ++end;
    while (end < text.size() && IsContinuation(text[end])) ++end;
  }
  return end;
}

// In UTF-8 each byte that is not a continuation byte starts a character, so counting those needs
// no decoding.
std::size_t CharacterCount(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kWindows1252) return text.size();
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

}  // namespace quillop

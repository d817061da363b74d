/*
 * Settles which encoding the destination gets and which side is converted to reach it, from the
 * template's encoding and the tagline's bytes. ReadTextEncoding classifies a whole file by a
 * single UTF-8 check.
 */
#include "engine/destination_encoding.h"

#include <optional>
#include <utility>

namespace quillop {

DestinationEncoding ChooseDestinationEncoding(TextEncoding templateEncoding,
                                              std::string_view tagline, TaglineOrigin origin) {
  const bool windowsTemplate = templateEncoding == TextEncoding::kWindows1252;
  if (origin == TaglineOrigin::kGiven) {
    // Arguments come in the terminal's encoding; bytes that are no UTF-8 were meant as such.
    if (!IsValidUtf8(tagline)) return {TextEncoding::kWindows1252, false, std::string(tagline)};
    // ASCII bytes are the same in both encodings, so the template can keep its own.
    if (IsAscii(tagline)) return {templateEncoding, false, std::string(tagline)};
    return {TextEncoding::kUtf8, windowsTemplate, std::string(tagline)};
  }
  const TextEncoding taglineEncoding = DetectEncoding(tagline);
  if (!windowsTemplate) return {TextEncoding::kUtf8, false, ToUtf8(tagline, taglineEncoding)};
  if (taglineEncoding == TextEncoding::kWindows1252) {
    return {TextEncoding::kWindows1252, false, std::string(tagline)};
  }
  // A UTF-8 "é" (C3 A9) fits as the single byte E9, and the template's bytes stay untouched; a
  // tagline with a Japanese character does not fit, so the template is converted instead.
  if (std::optional<std::string> fitted = FromUtf8(tagline, TextEncoding::kWindows1252)) {
    return {TextEncoding::kWindows1252, false, *std::move(fitted)};
  }
  return {TextEncoding::kUtf8, true, std::string(tagline)};
}

TextEncoding ReadTextEncoding(InputFile& file) {
  Utf8Check check;
  file.ReadAhead([&check](std::string_view piece) {
    const std::size_t end = piece.find('\x1a');
    check.Add(piece.substr(0, end));
    // Nothing past a Ctrl-Z is text.
    return end == std::string_view::npos;
  });
  return check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
}

}  // namespace quillop

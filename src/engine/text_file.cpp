#include "engine/text_file.h"

#include <cerrno>
#include <optional>

#include "files/file_rewrite.h"
#include "files/input_file.h"
#include "files/io_error.h"
#include "files/output_file.h"

namespace quillop {

namespace {

// Appends text to out with its line breaks normalised; a CR at the very end of one piece
// is remembered in pendingCr so that an LF starting the next piece joins it.
void AppendNormalized(std::string_view text, bool& pendingCr, std::string& out,
                      std::string_view lineBreak = "\r\n") {
  for (const char c : text) {
    if (c == '\n' && pendingCr) {
      pendingCr = false;
      continue;
    }
    pendingCr = c == '\r';
    if (c == '\r' || c == '\n') {
      out += lineBreak;
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingCr = false;
  AppendNormalized(text, pendingCr, out);
  return out;
}

std::string LoadTextNormalized(const std::string& path, LineEnds* ends) {
  auto file = InputFile::Open(path);
  if (!file) throw MakeIoError("Cannot open", path, errno);
  std::string text;
  // At least the file's size; only lone CRs and LFs make it longer.
  text.reserve(static_cast<std::size_t>(file->Identity().size));
  std::string piece(64 * 1024, '\0');
  bool pendingCr = false;
  // Unknown until the first CR or Ctrl-Z; until then the text holds no CR and is kept as read.
  std::optional<LineEnds> known;
  while (const std::size_t got = file->Read(piece.data(), piece.size())) {
    std::string_view rest(piece.data(), got);
    if (!known) {
      const std::size_t stop = rest.find_first_of("\r\x1a");
      if (stop == std::string_view::npos) {
        text.append(rest);
        continue;
      }
      known = rest[stop] == '\r' ? LineEnds::kCrLf : LineEnds::kLf;
      text.append(rest.substr(0, stop));
      rest.remove_prefix(stop);
      // The LFs before a file's first CR are line breaks of their own.
      if (*known == LineEnds::kCrLf) text = NormalizeLineBreaks(text);
    }
    AppendNormalized(rest, pendingCr, text, LineBreak(*known));
  }
  if (ends) *ends = known.value_or(LineEnds::kLf);
  return text;
}

void SaveTextExact(const std::string& path, std::string_view bytes) {
  auto rewrite = FileRewrite::Open(path);
  if (!rewrite) throw MakeIoError("Cannot create", path, errno);
  rewrite->Out().Write(bytes);
  rewrite->Commit();
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines, LineEnds ends) {
  auto rewrite = FileRewrite::Open(path);
  if (!rewrite) return false;
  for (const std::string& line : lines) {
    rewrite->Out().Write(line);
    rewrite->Out().Write(LineBreak(ends));
  }
  rewrite->Commit();
  return true;
}

}  // namespace quillop

#include "engine/text_file.h"

#include <cerrno>

#include "files/file_rewrite.h"
#include "files/input_file.h"
#include "files/io_error.h"
#include "files/output_file.h"

namespace quillop {

namespace {

// Appends text to out with its line breaks normalised; a CR at the very end of one piece
// is remembered in pendingCr so that an LF starting the next piece joins it.
void AppendNormalized(std::string_view text, bool& pendingCr, std::string& out) {
  for (const char c : text) {
    if (c == '\n' && pendingCr) {
      pendingCr = false;
      continue;
    }
    pendingCr = c == '\r';
    if (c == '\r' || c == '\n') {
      out += "\r\n";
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

std::string LoadTextNormalized(const std::string& path) {
  auto file = InputFile::Open(path);
  if (!file) throw MakeIoError("Cannot open", path, errno);
  std::string text;
  // At least the file's size; only lone CRs and LFs make it longer.
  text.reserve(static_cast<std::size_t>(file->Identity().size));
  std::string piece(64 * 1024, '\0');
  bool pendingCr = false;
  while (const std::size_t got = file->Read(piece.data(), piece.size())) {
    AppendNormalized(std::string_view(piece.data(), got), pendingCr, text);
  }
  return text;
}

void SaveTextExact(const std::string& path, std::string_view bytes) {
  auto rewrite = FileRewrite::Open(path);
  if (!rewrite) throw MakeIoError("Cannot create", path, errno);
  rewrite->Out().Write(bytes);
  rewrite->Commit();
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  auto rewrite = FileRewrite::Open(path);
  if (!rewrite) return false;
  for (const std::string& line : lines) rewrite->Out().WriteLine(line);
  rewrite->Commit();
  return true;
}

}  // namespace quillop

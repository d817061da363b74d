#include "engine/line_end_check.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "files/input_file.h"
#include "files/io_error.h"

namespace quillop {

bool HasOnlyLfLineEnds(const std::string& path, const ReadBounds& bounds) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::optional<InputFile> file = InputFile::Open(path, bounds);
  if (!file) return false;
  std::array<char, 64 * 1024> buffer;
  bool sawLf = false;
  try {
    for (;;) {
      const std::size_t got = file->Read(buffer.data(), buffer.size());
      if (got == 0) return sawLf;
      const std::string_view piece(buffer.data(), got);
      // A CR decides at once; a Ctrl-Z ends what is read.
      const std::size_t stop = piece.find_first_of("\r\x1A");
      sawLf = sawLf || piece.substr(0, stop).find('\n') != std::string_view::npos;
      if (stop != std::string_view::npos) return piece[stop] == '\x1A' && sawLf;
    }
  } catch (const IoError&) {
    // A hint never fails what the caller does; the caller's own reading reports the error.
    return false;
  }
}

}  // namespace quillop

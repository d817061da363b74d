#include <cstddef>

#include "settings/program_settings.h"

namespace quillop {
namespace {

// The only separator of a Linux path; a ":" or "\" is part of a name.
constexpr char kSeparator = '/';
constexpr std::size_t kNamePartLimit = 255;

}  // namespace

std::string FolderPart(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  if (last == std::string_view::npos) return {};
  // A slash that begins the path or follows another slash stays, so that a root keeps it.
  const bool keepSeparator = last == 0 || path[last - 1] == kSeparator;
  return std::string(path.substr(0, keepSeparator ? last + 1 : last));
}

std::string NamePart(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  const std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  return std::string(name.substr(0, kNamePartLimit));
}

std::string IniFileNameFor(std::string_view programFile) {
  return FolderPart(programFile) + "/quillop.ini";
}

}  // namespace quillop

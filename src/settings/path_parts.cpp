#include <cstddef>
#include <filesystem>

#include "settings/program_settings.h"

namespace quillop {
namespace {

constexpr std::string_view kSeparators = "/\\:";
constexpr std::size_t kNamePartLimit = 255;

}  // namespace

std::string FolderPart(std::string_view path) {
  const std::size_t last = path.find_last_of(kSeparators);
  if (last == std::string_view::npos) return {};
  // A ":" stays; a slash stays when it follows a ":" or another slash, or begins the path, so
  // that a root keeps its slash.
  const bool dropSeparator =
      path[last] != ':' && last > 0 && kSeparators.find(path[last - 1]) == std::string_view::npos;
  return std::string(path.substr(0, dropSeparator ? last : last + 1));
}

std::string NamePart(std::string_view path) {
  const std::size_t last = path.find_last_of(kSeparators);
  const std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  return std::string(name.substr(0, kNamePartLimit));
}

std::string ProgramFileName() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string IniFileNameFor(std::string_view programFile) {
  return FolderPart(programFile) + "/quillop.ini";
}

}  // namespace quillop

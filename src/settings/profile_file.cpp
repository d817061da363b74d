/*
 * Reads and writes single keys by loading the whole file and leaving the text work to
 * FindProfileValue and SetProfileValue. A write keeps a fixed order: check the entry, take the
 * lock, resolve links, read, replace.
 */
#include "settings/profile_file.h"

#include <optional>
#include <utility>

#include "files/whole_file.h"
#include "settings/profile_text.h"
#include "settings/program_settings.h"
#include "settings/settings_lock.h"

namespace quillop {

ProfileFile::ProfileFile(std::string path, Locking locking)
    : path_(std::move(path)), locking_(locking) {}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const FileBytes file = ReadWholeFile(path_);
  std::optional<std::string> value;
  if (file.status == FileBytes::Status::kRead) value = FindProfileValue(file.bytes, section, key);
  std::string result = value ? std::move(*value) : std::string(defaultValue);
  // The cut applies to the default as well: 1023 bytes at most come back.
  if (result.size() > kValueBuffer - 1) result.resize(kValueBuffer - 1);
  return result;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const auto fail = [this] { return SettingsWriteError::For(path_); };
  if (!ProfileEntryWritable(section, key, value)) throw fail();

  // Declared out here so that it lives until the function returns, covering both the read and the
  // replacement.
  std::optional<SettingsLock> lock;
  if (locking_ == Locking::kEachWrite) lock.emplace(path_);
  // The rename would otherwise put a plain file in place of the link itself.
  const std::optional<std::string> target = ResolveFileLinks(path_);
  if (!target) throw fail();
  // An existing file that cannot be read must not be replaced by one holding a single key.
  const FileBytes old = ReadWholeFile(*target);
  if (old.status == FileBytes::Status::kFailed) throw fail();
  if (!ReplaceWholeFile(*target, SetProfileValue(old.bytes, section, key, value))) throw fail();
}

}  // namespace quillop

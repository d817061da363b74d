#pragma once
// A profile (INI) file on disk, read and written one key at a time. Every call reads the file
// afresh; every write replaces the whole file (temporary file, flush, rename), so the file is
// never left half written. A symbolic link at the path is written through to its target. A
// write holds the SettingsLock, so that it does not undo another copy's write of the moment.

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/profile_access.h"

namespace quillop {

class ProfileFile : public ProfileReader, public ProfileWriter {
 public:
  // Values come back through a buffer of this many bytes, the terminating zero included.
  static constexpr std::size_t kValueBuffer = 1024;

  // Whether each write takes the SettingsLock itself, or the caller holds it already for a
  // series of writes (a flock on a second descriptor would wait for the first).
  enum class Locking { kEachWrite, kHeldByCaller };

  // Touches no file.
  explicit ProfileFile(std::string path, Locking locking = Locking::kEachWrite);

  const std::string& Path() const { return path_; }

  // A missing or unreadable file gives the default. At most kValueBuffer - 1 characters come
  // back; blanks around the value are not part of it.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const override;

  // Throws SettingsWriteError "Unable to write to <path>" and leaves the file as it was when the
  // file cannot be read or replaced, or when the entry is not ProfileEntryWritable (a line
  // break would add lines of its own to the file; a name that reads back as another name would
  // leave the key unfindable or change another one).
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;

 private:
  std::string path_;
  Locking locking_;
};

}  // namespace quillop

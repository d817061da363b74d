#include "settings/program_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "files/file_links.h"
#include "files/private_folder.h"
#include "files/whole_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_lock.h"

namespace quillop {
namespace {

struct SettingsFileText {
  SettingsFileState state = SettingsFileState::kMissing;
  std::string bytes;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

SettingsFileText ReadSettingsFile(const std::string& path) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer; O_NOCTTY keeps a terminal named
  // as the file from becoming this process's controlling terminal.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  const Descriptor file(fd);
  if (fd < 0) {
    if (errno == ENOENT) return {SettingsFileState::kMissing, {}};
    // A socket does not open at all.
    if (errno == ENXIO) return {SettingsFileState::kNotRegular, {}};
    return {SettingsFileState::kUnreadable, {}};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {SettingsFileState::kUnreadable, {}};
  // Only a regular file is read: a device may never end (/dev/zero), nor a FIFO's writer.
  if (!S_ISREG(info.st_mode)) return {SettingsFileState::kNotRegular, {}};
  SettingsFileText text{SettingsFileState::kRead, {}};
  if (info.st_size > 0) text.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {SettingsFileState::kUnreadable, {}};
    }
    text.bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

SettingsFileState LoadSettings(ProgramSettings& settings, std::string_view settingsFile) {
  settings.IniFileName = settingsFile;
  const SettingsFileText file = ReadSettingsFile(settings.IniFileName);
  ReadSettingsText(file.bytes, SettingsKeys(), settings);
  // Hand-written settings name files as a shell would, "~/.signature".
  for (std::string* name : {&settings.Tagfile, &settings.Source, &settings.Destination}) {
    *name = ExpandHome(*name);
  }
  return file.state;
}

void SaveSettings(const ProgramSettings& settings, std::int32_t xPos, std::int32_t yPos,
                  const KeysToWrite& which) {
  const auto fail = [&] { return SettingsWriteError::For(settings.IniFileName); };
  // Before the lock, which is taken on this folder.
  if (!MakePrivateFolders(FolderPart(settings.IniFileName))) throw fail();
  const SettingsLock lock(settings.IniFileName);
  const std::optional<ResolvedName> resolved = ResolveFileLinks(settings.IniFileName);
  if (!resolved) throw fail();
  const std::string& target = resolved->path;
  // An existing file that cannot be read must not be replaced by one holding our keys alone,
  // and a FIFO or device is no settings file to write into.
  const SettingsFileText old = ReadSettingsFile(target);
  if (old.state != SettingsFileState::kRead && old.state != SettingsFileState::kMissing) {
    throw fail();
  }
  const std::optional<std::string> text =
      WriteSettingsText(old.bytes, SettingsKeys(), settings, {xPos, yPos}, which);
  if (!text || !ReplaceWholeFile(target, *text)) throw fail();
}

}  // namespace quillop

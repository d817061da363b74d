#include "files/file_rewrite.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

#include "files/file_links.h"
#include "files/io_error.h"
#include "files/unique_fd.h"

namespace quillop {
namespace {

constexpr std::string_view kTemporaryPrefix = ".quillop-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryHexDigits = 16;
constexpr std::string_view kBackupMark = ".quillop-backup-";
constexpr std::size_t kLongestName = 255;
// A rewrite whose file is replaced by another writer meanwhile starts again on the new file.
constexpr int kAttempts = 3;

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string RandomHex(std::size_t digits) {
  static_assert(kTemporaryHexDigits <= 16);
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return std::string(text, digits);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Copies size bytes from the start of from to the start of to.
bool CopyBytes(int from, int to, off_t size) {
  std::string buffer(64 * 1024, '\0');
  for (off_t done = 0; done < size;) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // shorter than it was
      return false;
    }
    if (!WriteAllAt(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)), done)) {
      return false;
    }
    done += n;
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  // Makes a rename or an unlink durable; it has already happened, so a failure here changes
  // nothing a caller could act on.
  UniqueFd dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.valid()) ::fsync(dir.get());
}

bool FolderTakesNewFiles(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

IoError Refused(const std::string& path) {
  return IoError(
      "Refusing to write " + path + ": it belongs to another user in a folder shared with everyone",
      EPERM);
}

bool IsOurTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryHexDigits + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view hex = name.substr(kTemporaryPrefix.size(), kTemporaryHexDigits);
  return hex.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Removes the temporary files that writers killed before their rename left in folder. A
// live writer holds a lock on its temporary file, so only abandoned ones are taken.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsOurTemporaryName(entry->d_name)) continue;
    UniqueFd fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    struct stat named {};
    if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// A new file of a name no one else uses, created with O_EXCL in a folder and locked for as
// long as it lives; removed again unless Keep has been called.
class SiblingFile {
 public:
  static std::optional<SiblingFile> Create(const std::string& folder, const std::string& name,
                                           mode_t mode) {
    const std::string path = folder + "/" + name;
    UniqueFd fd(OpenRetrying(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode));
    if (!fd.valid()) return std::nullopt;
    SiblingFile file(path, std::move(fd));
    // A cleaner may have taken the file between its creation and the lock; then it is gone
    // and the name free, and the caller tries another one.
    if (::flock(file.fd_.get(), LOCK_EX | LOCK_NB) != 0 || !file.StillNamed()) {
      errno = EEXIST;
      return std::nullopt;
    }
    return file;
  }

  SiblingFile(SiblingFile&& other) noexcept
      : path_(std::exchange(other.path_, {})), fd_(std::move(other.fd_)) {}
  SiblingFile& operator=(SiblingFile&& other) noexcept {
    if (this != &other) {
      Remove();
      path_ = std::exchange(other.path_, {});
      fd_ = std::move(other.fd_);
    }
    return *this;
  }
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;
  ~SiblingFile() { Remove(); }

  int fd() const { return fd_.get(); }
  const std::string& Path() const { return path_; }
  bool Close() { return fd_.Close(); }
  bool RenameTo(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }
  // The file stays after this object (a backup the user needs).
  void Keep() { path_.clear(); }

 private:
  SiblingFile(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}
  void Remove() noexcept {
    if (path_.empty()) return;
    const int error = errno;
    ::unlink(path_.c_str());
    errno = error;
    path_.clear();
  }
  bool StillNamed() const {
    struct stat named {};
    struct stat opened {};
    return ::lstat(path_.c_str(), &named) == 0 && ::fstat(fd_.get(), &opened) == 0 &&
           named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
  }

  std::string path_;
  UniqueFd fd_;
};

std::optional<SiblingFile> CreateTemporary(const std::string& folder, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = std::string(kTemporaryPrefix) + RandomHex(kTemporaryHexDigits) +
                             std::string(kTemporarySuffix);
    if (auto file = SiblingFile::Create(folder, name, mode)) return file;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// ".<name>.quillop-backup-<hex>", the name cut so that the whole fits in a folder entry.
std::optional<SiblingFile> CreateBackup(const std::string& folder, const std::string& name) {
  const std::size_t room = kLongestName - 1 - kBackupMark.size() - 8;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Appended in place: GCC 12 takes "." + a temporary for an overlapping copy (-Wrestrict).
    std::string backup = ".";
    backup.append(name, 0, room).append(kBackupMark).append(RandomHex(8));
    if (auto file = SiblingFile::Create(folder, backup, 0600)) return file;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The old file's group, mode, ACL and extended attributes on the new file; false when a
// new file cannot have them all (the user is not in the file's group, the file system
// refuses an attribute).
bool GiveMetadata(int oldFd, const std::string& oldName, const struct stat& old, int newFd,
                  const std::string& newName) {
  struct stat created {};
  if (::fstat(newFd, &created) != 0) return false;
  if (created.st_gid != old.st_gid && ::fchown(newFd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    return false;
  }
  if (::perm_copy_fd(oldName.c_str(), oldFd, newName.c_str(), newFd, nullptr) != 0) return false;
  return ::attr_copy_fd(oldName.c_str(), oldFd, newName.c_str(), newFd, nullptr, nullptr) == 0;
}

}  // namespace

class FileRewrite::State {
 public:
  std::string name;  // as the caller gave it, for messages
  ResolvedName resolved;
  Method method = Method::kReplace;
  std::optional<FileIdentity> existing;
  UniqueFd target;                         // the file now there (in place, stream)
  std::optional<SiblingFile> replacement;  // the new file (replace)
  UniqueFd staging;                        // the new bytes, gathered in memory (in place)
  std::optional<OutputFile> out;

  IoError WriteError(int error) const { return MakeIoError("Write error on", name, error); }

  void Commit(int attemptsLeft);
  void CommitReplacement();
  void CommitInPlace(int attemptsLeft);
  void WriteInPlace(off_t newSize);
};

namespace {

std::unique_ptr<FileRewrite::State> Prepare(const std::string& path) {
  using Method = FileRewrite::Method;
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  auto state = std::make_unique<FileRewrite::State>();
  state->name = path;
  const std::optional<ResolvedName> resolved = ResolveFileLinks(path);
  if (!resolved) return nullptr;
  if (resolved->foreignLink) throw Refused(resolved->path);
  state->resolved = *resolved;
  const std::string& file = resolved->path;
  const std::string folder = FolderOf(file);

  struct stat old {};
  const bool exists =
      (resolved->throughProc ? ::stat(file.c_str(), &old) : ::lstat(file.c_str(), &old)) == 0;
  if (!exists && (errno != ENOENT || resolved->throughProc)) return nullptr;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return nullptr;
    }
    if (!resolved->throughProc && ForeignInSharedFolder(old, folder)) throw Refused(file);
    // A file its owner made read-only stays as it is.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
  }

  // Opened without blocking so a FIFO with no reader fails at once instead of hanging; a file
  // to be replaced is only read (its metadata), so that watchers see no write to it.
  const auto open = [&](int access) {
    const int noFollow = resolved->throughProc ? 0 : O_NOFOLLOW;
    UniqueFd fd(OpenRetrying(file.c_str(), access | O_NONBLOCK | O_NOCTTY | noFollow));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) return UniqueFd();
    if (opened.st_ino != old.st_ino || opened.st_dev != old.st_dev) {
      errno = EAGAIN;  // another file came under the name meanwhile
      return UniqueFd();
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
  };

  UniqueFd target;
  if (exists && !S_ISREG(old.st_mode)) {
    state->method = Method::kStream;
  } else if (exists && (resolved->throughProc || old.st_nlink != 1 || old.st_uid != ::geteuid() ||
                        !FolderTakesNewFiles(folder))) {
    state->method = Method::kInPlace;
  } else if (!exists && !FolderTakesNewFiles(folder)) {
    return nullptr;  // errno from the access check
  } else {
    if (exists) target = open(O_RDONLY);
    RemoveStaleTemporaries(folder);
    // Narrow from the start where a file is replaced (its own mode comes with its metadata);
    // a new file gets the usual mode under the umask.
    state->replacement = CreateTemporary(folder, exists ? 0600 : 0666);
    if (!state->replacement) return nullptr;
    if (exists &&
        (!target.valid() || !GiveMetadata(target.get(), file, old, state->replacement->fd(),
                                          state->replacement->Path()))) {
      state->replacement.reset();
      state->method = Method::kInPlace;
    }
  }
  if (state->method != Method::kReplace) {
    target = open(O_WRONLY);
    if (!target.valid()) return nullptr;
  }
  if (target.valid()) state->existing = IdentityOf(target.get(), path.c_str());

  switch (state->method) {
    case Method::kReplace:
      state->out.emplace(OutputFile::ForDescriptor(state->replacement->fd(), path));
      break;
    case Method::kInPlace:
      state->staging = UniqueFd(::memfd_create("quillop-rewrite", MFD_CLOEXEC));
      if (!state->staging.valid()) return nullptr;
      state->out.emplace(OutputFile::ForDescriptor(state->staging.get(), path));
      break;
    case Method::kStream:
      state->out.emplace(OutputFile::ForDescriptor(target.get(), path));
      break;
  }
  state->target = std::move(target);
  return state;
}

}  // namespace

std::optional<FileRewrite> FileRewrite::Open(const std::string& path) {
  std::unique_ptr<State> state = Prepare(path);
  if (!state) return std::nullopt;
  return FileRewrite(std::move(state));
}

FileRewrite::FileRewrite(std::unique_ptr<State> state) : state_(std::move(state)) {}
FileRewrite::FileRewrite(FileRewrite&&) noexcept = default;
FileRewrite& FileRewrite::operator=(FileRewrite&&) noexcept = default;
FileRewrite::~FileRewrite() = default;

FileRewrite::Method FileRewrite::HowWritten() const { return state_->method; }

const std::optional<FileIdentity>& FileRewrite::Existing() const { return state_->existing; }

OutputFile& FileRewrite::Out() { return *state_->out; }

void FileRewrite::Commit() { state_->Commit(kAttempts); }

void FileRewrite::State::Commit(int attemptsLeft) {
  out->Flush();
  switch (method) {
    case Method::kStream:
      return;
    case Method::kReplace:
      CommitReplacement();
      return;
    case Method::kInPlace:
      CommitInPlace(attemptsLeft);
      return;
  }
}

void FileRewrite::State::CommitReplacement() {
  SiblingFile& file = *replacement;
  if (::fsync(file.fd()) != 0 || !file.Close() || !file.RenameTo(resolved.path)) {
    const int error = errno;
    replacement.reset();
    throw WriteError(error);
  }
  replacement.reset();
  SyncFolder(FolderOf(resolved.path));
}

void FileRewrite::State::CommitInPlace(int attemptsLeft) {
  struct stat staged {};
  if (::fstat(staging.get(), &staged) != 0) throw WriteError(errno);

  // Another writer may have put a new file under the name since it was opened: the old
  // one, which readers may still hold, is no longer the file to write.
  struct stat named {};
  struct stat opened {};
  const bool moved =
      !resolved.throughProc &&
      (::stat(resolved.path.c_str(), &named) != 0 || ::fstat(target.get(), &opened) != 0 ||
       named.st_ino != opened.st_ino || named.st_dev != opened.st_dev);
  if (!moved) {
    WriteInPlace(staged.st_size);
    return;
  }
  if (attemptsLeft <= 1) throw WriteError(EAGAIN);
  std::unique_ptr<State> again = Prepare(name);
  if (!again) throw WriteError(errno);
  std::string buffer(64 * 1024, '\0');
  for (off_t done = 0; done < staged.st_size;) {
    const ssize_t n = ::pread(staging.get(), buffer.data(), buffer.size(), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw WriteError(n == 0 ? EIO : errno);
    again->out->Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    done += n;
  }
  again->Commit(attemptsLeft - 1);
}

void FileRewrite::State::WriteInPlace(off_t newSize) {
  const int fd = target.get();
  struct stat old {};
  if (::fstat(fd, &old) != 0) throw WriteError(errno);

  // The old text beside the file until the new one is on disk, so that no moment leaves
  // the only copy half overwritten. Without a folder to put it in (or read access) the
  // write goes on without it: the new text is complete before the first byte changes.
  std::optional<SiblingFile> backup;
  const std::string folder = FolderOf(resolved.path);
  if (!resolved.throughProc && FolderTakesNewFiles(folder)) {
    UniqueFd reader(OpenRetrying(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
    struct stat read {};
    if (reader.valid() && ::fstat(reader.get(), &read) == 0 && read.st_ino == old.st_ino &&
        read.st_dev == old.st_dev) {
      backup = CreateBackup(folder, NameOf(resolved.path));
      if (!backup || !CopyBytes(reader.get(), backup->fd(), old.st_size) ||
          ::fsync(backup->fd()) != 0) {
        throw WriteError(errno);
      }
      SyncFolder(folder);
    }
  }

  // Room for the new text first, where the file system can say so, so that a full disk
  // fails before any old byte is overwritten.
  if (newSize > old.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    throw WriteError(errno);
  }
  if (CopyBytes(staging.get(), fd, newSize) && ::ftruncate(fd, newSize) == 0 && ::fsync(fd) == 0) {
    backup.reset();
    SyncFolder(folder);
    return;
  }
  const int error = errno;
  if (backup && CopyBytes(backup->fd(), fd, old.st_size) && ::ftruncate(fd, old.st_size) == 0 &&
      ::fsync(fd) == 0) {
    throw WriteError(error);
  }
  if (!backup) throw WriteError(error);
  backup->Keep();
  throw IoError(
      WriteError(error).what() + std::string("; its previous text is kept in ") + backup->Path(),
      error);
}

}  // namespace quillop

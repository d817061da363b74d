#include "files/whole_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace quillop {
namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

// A new file of a name no one else uses, created with O_EXCL beside the file it will replace;
// removed again unless the rename has taken it over.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[17];
      std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
      std::string name = folder + "/.quillop-" + suffix + ".tmp";
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fd_ = fd;
        path_ = std::move(name);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Closes now so that a failing close (a late write error) can be seen.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
  bool RenameTo(const std::string& path) {
    if (::rename(path_.c_str(), path.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

void SyncFolder(const std::string& folder) {
  // Makes the rename itself durable; the replacement has already happened, so a failure here
  // changes nothing the caller could act on.
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes result;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    result.status = (errno == ENOENT) ? FileBytes::Status::kMissing : FileBytes::Status::kFailed;
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = FileBytes::Status::kFailed;
      result.bytes.clear();
      return result;
    }
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  result.status = FileBytes::Status::kRead;
  return result;
}

std::optional<std::string> ResolveFileLinks(const std::string& path, ProcLinks procLinks) {
  namespace fs = std::filesystem;
  fs::path current(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
    if (procLinks == ProcLinks::kRefuse) {
      const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
      struct statfs where {};
      if (::statfs(folder.c_str(), &where) != 0 || where.f_type == PROC_SUPER_MAGIC) {
        return std::nullopt;
      }
    }
    const fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

namespace {

bool RewriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && written;
}

}  // namespace

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  struct stat old {};
  const bool hadFile = ::stat(path.c_str(), &old) == 0;
  if (!hadFile && errno != ENOENT) return false;
  // A file its owner made read-only stays unwritten, as if it were written in place.
  if (hadFile && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;

  // A device or a FIFO is written, never replaced. A writable file in a folder that takes no
  // new files (a program folder the user may not change) can only be rewritten in place;
  // that is still better than never saving.
  if (hadFile && (!S_ISREG(old.st_mode) ||
                  ::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK, AT_EACCESS) != 0)) {
    return RewriteInPlace(path, bytes);
  }
  FileReplacement replacement(path);
  return replacement.Valid() && WriteAll(replacement.Descriptor(), bytes) && replacement.Commit();
}

FileReplacement::FileReplacement(const std::string& target)
    : target_(target), folder_(FolderOf(target)) {
  auto temporary = std::make_unique<TemporaryFile>(folder_);
  if (!temporary->valid()) return;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(temporary->fd(), old.st_mode & 07777) != 0) {
    const int error = errno;
    temporary.reset();
    errno = error;
    return;
  }
  temporary_ = std::move(temporary);
}

FileReplacement::FileReplacement(FileReplacement&&) noexcept = default;
FileReplacement& FileReplacement::operator=(FileReplacement&&) noexcept = default;
FileReplacement::~FileReplacement() = default;

bool FileReplacement::Valid() const { return temporary_ != nullptr; }

int FileReplacement::Descriptor() const { return temporary_->fd(); }

bool FileReplacement::Commit() {
  if (!temporary_) return false;
  if (::fsync(temporary_->fd()) != 0 || !temporary_->Close() || !temporary_->RenameTo(target_)) {
    // Removing the new file must not hide why it failed.
    const int error = errno;
    temporary_.reset();
    errno = error;
    return false;
  }
  temporary_.reset();
  SyncFolder(folder_);
  return true;
}

}  // namespace quillop

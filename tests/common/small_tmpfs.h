#pragma once
// A small file system of its own (tmpfs) on a fresh folder, for a disk that fills up while
// a file is written, or for a folder that even root cannot write. Mounting needs root; without
// it Mounted() is false and Reason() says why, for the test to skip with.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace quillop::testing {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(std::size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillop-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      reason_ = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    root_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", root_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      reason_ = std::string("cannot mount a tmpfs (needs root): ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallTmpfs() {
    if (mounted_ && ::umount(root_.c_str()) != 0) ::umount2(root_.c_str(), MNT_DETACH);
    if (!root_.empty()) ::rmdir(root_.c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  // Remounts the file system read-only: then even root can create nothing in it.
  bool MakeReadOnly() {
    if (::mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr) == 0) {
      return true;
    }
    reason_ = std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
    return false;
  }
  const std::string& Reason() const { return reason_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  // Fills the file system with a file named "filler" until a write fails, then gives back
  // `left` bytes, so that about that much (plus what other files free) can still be written.
  void FillLeaving(std::size_t left) {
    const std::string filler = Path("filler");
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string block(4096, 'f');
    off_t size = 0;
    for (;;) {
      const ssize_t put = ::write(fd, block.data(), block.size());
      if (put <= 0) break;
      size += put;
    }
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_GE(size, static_cast<off_t>(left));
    EXPECT_EQ(::ftruncate(fd, size - static_cast<off_t>(left)), 0);
    ::close(fd);
  }

  // Names of everything at the top of the file system.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string root_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace quillop::testing

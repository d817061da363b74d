#pragma once
// Permissions do not bind root, and the tests run as root in CI. For as long as it lives,
// AsUnprivilegedUser makes this process act as "nobody" (effective user and group, no
// supplementary groups); the real and saved ids stay root, so the destructor can switch back.
// A process that is not root is left as it is: permissions bind it already.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quillop::testing {

inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

// Lets the unprivileged user reach and change path (a scratch folder or a file in it) by
// making it its owner; nothing to do when the process is not root.
inline void HandOverToUnprivilegedUser(const std::string& path) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(path.c_str(), kNobodyUser, kNobodyGroup), 0)
      << path << ": " << std::strerror(errno);
}

class AsUnprivilegedUser {
 public:
  AsUnprivilegedUser() {
    if (::geteuid() != 0) return;
    const int count = ::getgroups(0, nullptr);
    groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) ::getgroups(count, groups_.data());
    savedGid_ = ::getegid();
    // Groups first: changing them needs the privileges about to be dropped.
    dropped_ =
        ::setgroups(0, nullptr) == 0 && ::setegid(kNobodyGroup) == 0 && ::seteuid(kNobodyUser) == 0;
    if (!dropped_) {
      ADD_FAILURE() << "cannot act as user " << kNobodyUser << ": " << std::strerror(errno);
      Restore();
    }
  }
  ~AsUnprivilegedUser() {
    if (dropped_) Restore();
  }
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

 private:
  void Restore() {
    const bool restored = ::seteuid(0) == 0 && ::setegid(savedGid_) == 0 &&
                          ::setgroups(groups_.size(), groups_.data()) == 0;
    // Every later test would run with the wrong rights; stop here rather than mislead.
    if (!restored) std::abort();
  }

  bool dropped_ = false;
  gid_t savedGid_ = 0;
  std::vector<gid_t> groups_;
};

}  // namespace quillop::testing

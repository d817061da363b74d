// Preloaded into a program under test (LD_PRELOAD) to make one system call on a file in a
// chosen folder fail or kill the program, the way a full disk, a failing disk or a crash
// would at that moment:
//   QUILLOP_FAULT=<call>:<n>:<action>   the n-th such call (from 1) on a file in the folder
//   QUILLOP_FAULT_DIR=<folder>          files whose names start with this folder count
//   QUILLOP_FAULT_FIRED=<file>          created when the fault fires, for the test to see
// calls: open (for writing or creating), write (write and pwrite), read (read and pread),
// ftruncate, fsync, fallocate, rename, unlink.
// actions: kill (before the call), kill-after, half-kill (a write: half of it, then kill),
// or an errno name: ENOSPC, EIO, EDQUOT.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Plan {
  bool active = false;
  std::string call;
  long n = 0;
  std::string action;
  std::string folder;
  std::string firedFile;
};

const Plan& ThePlan() {
  static const Plan plan = [] {
    Plan p;
    const char* fault = std::getenv("QUILLOP_FAULT");
    const char* folder = std::getenv("QUILLOP_FAULT_DIR");
    if (!fault || !folder) return p;
    const std::string text(fault);
    const std::size_t a = text.find(':');
    const std::size_t b = text.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) return p;
    p.call = text.substr(0, a);
    p.n = std::strtol(text.substr(a + 1, b - a - 1).c_str(), nullptr, 10);
    p.action = text.substr(b + 1);
    p.folder = folder;
    if (const char* fired = std::getenv("QUILLOP_FAULT_FIRED")) p.firedFile = fired;
    p.active = true;
    return p;
  }();
  return plan;
}

std::atomic<long> counter{0};

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool InFolder(const std::string& path) {
  const Plan& plan = ThePlan();
  return path.compare(0, plan.folder.size(), plan.folder) == 0;
}

bool FdInFolder(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return InFolder(target);
}

int ErrnoOf(const std::string& action) {
  if (action == "ENOSPC") return ENOSPC;
  if (action == "EIO") return EIO;
  if (action == "EDQUOT") return EDQUOT;
  return 0;
}

enum class Verdict { kPass, kFail, kKillAfter, kHalfKill };

void Fired() {
  const Plan& plan = ThePlan();
  if (plan.firedFile.empty()) return;
  using OpenFn = int (*)(const char*, int, ...);
  static const auto realOpen = Next<OpenFn>("open");
  const int fd = realOpen(plan.firedFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

[[noreturn]] void Die() {
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

// Whether this call, which touches the folder when inFolder, is the one to fault.
Verdict Check(const char* call, bool inFolder) {
  const Plan& plan = ThePlan();
  if (!plan.active || !inFolder || plan.call != call) return Verdict::kPass;
  if (counter.fetch_add(1) + 1 != plan.n) return Verdict::kPass;
  Fired();
  if (plan.action == "kill") Die();
  if (plan.action == "kill-after") return Verdict::kKillAfter;
  if (plan.action == "half-kill") return Verdict::kHalfKill;
  errno = ErrnoOf(plan.action);
  return Verdict::kFail;
}

template <typename R>
R After(Verdict verdict, R result) {
  if (verdict == Verdict::kKillAfter) Die();
  return result;
}

bool OpensForWriting(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  static const auto real = Next<int (*)(const char*, int, ...)>("open");
  const Verdict v = Check("open", OpensForWriting(flags) && InFolder(path));
  if (v == Verdict::kFail) return -1;
  return After(v, real(path, flags, mode));
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

ssize_t write(int fd, const void* buffer, size_t size) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  const Verdict v = Check("write", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  if (v == Verdict::kHalfKill) {
    real(fd, buffer, size / 2);
    Die();
  }
  return After(v, real(fd, buffer, size));
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const Verdict v = Check("write", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  if (v == Verdict::kHalfKill) {
    real(fd, buffer, size / 2, offset);
    Die();
  }
  return After(v, real(fd, buffer, size, offset));
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off_t offset) {
  return pwrite(fd, buffer, size, offset);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
  const Verdict v = Check("read", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  return After(v, real(fd, buffer, size));
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  const Verdict v = Check("read", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  return After(v, real(fd, buffer, size, offset));
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
  return pread(fd, buffer, size, offset);
}

int ftruncate(int fd, off_t length) {
  static const auto real = Next<int (*)(int, off_t)>("ftruncate");
  const Verdict v = Check("ftruncate", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  return After(v, real(fd, length));
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  const Verdict v = Check("fsync", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  return After(v, real(fd));
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  static const auto real = Next<int (*)(int, int, off_t, off_t)>("fallocate");
  const Verdict v = Check("fallocate", FdInFolder(fd));
  if (v == Verdict::kFail) return -1;
  return After(v, real(fd, mode, offset, length));
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
  return fallocate(fd, mode, offset, length);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  const Verdict v = Check("rename", InFolder(to));
  if (v == Verdict::kFail) return -1;
  return After(v, real(from, to));
}

int unlink(const char* path) {
  static const auto real = Next<int (*)(const char*)>("unlink");
  const Verdict v = Check("unlink", InFolder(path));
  if (v == Verdict::kFail) return -1;
  return After(v, real(path));
}

}  // extern "C"

#include "files/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/io_error.h"
#include "files/unique_fd.h"

namespace quillop {

std::optional<InputFile> InputFile::Open(const std::string& path, ReadBounds bounds) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  InputFile file(fd, path, std::move(bounds));
  // A folder opens on this platform but is no text file; treat it as one that does not open.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  // Opened without blocking so a FIFO with no writer cannot hang the open. A stream stays so:
  // its reads wait in poll(), where the wait can be cut into steps.
  file.stream_ = !S_ISREG(info.st_mode);
  if (!file.stream_) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  return file;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      bounds_(std::move(other.bounds_)),
      stream_(other.stream_),
      streamRead_(other.streamRead_),
      sinceStep_(other.sinceStep_),
      lastStep_(other.lastStep_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    bounds_ = std::move(other.bounds_);
    stream_ = other.stream_;
    streamRead_ = other.streamRead_;
    sinceStep_ = other.sinceStep_;
    lastStep_ = other.lastStep_;
  }
  return *this;
}

InputFile::~InputFile() { Close(); }

void InputFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void InputFile::Step() {
  sinceStep_ = 0;
  lastStep_ = std::chrono::steady_clock::now();
  bounds_.atEachStep();
}

void InputFile::WaitForStream() {
  pollfd wanted{fd_, POLLIN, 0};
  const int timeout = bounds_.atEachStep ? ReadBounds::kStepWaitMs : -1;
  const int ready = ::poll(&wanted, 1, timeout);
  if (ready < 0 && errno != EINTR) throw MakeIoError("Read error on", path_, errno);
  if (!bounds_.atEachStep) return;
  // A stream that gives a few bytes now and then is waited for in many short waits.
  if (std::chrono::steady_clock::now() - lastStep_ >=
      std::chrono::milliseconds(ReadBounds::kStepWaitMs)) {
    Step();
  }
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  // A stream gives at most the limit; a further byte, asked for only when its reader wants
  // more, tells that it goes on beyond it.
  const bool atLimit = stream_ && streamRead_ == bounds_.streamLimit;
  if (stream_ && bounds_.streamLimit - streamRead_ < size) {
    size = atLimit ? 1 : static_cast<std::size_t>(bounds_.streamLimit - streamRead_);
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (stream_ && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        WaitForStream();
        continue;
      }
      throw MakeIoError("Read error on", path_, errno);
    }
    const auto bytes = static_cast<std::size_t>(got);
    if (atLimit && bytes > 0) throw MakeIoError("Read error on", path_, EFBIG);
    if (stream_) streamRead_ += bytes;
    sinceStep_ += bytes;
    if (sinceStep_ >= bounds_.stepBytes && bounds_.atEachStep) Step();
    return bytes;
  }
}

void InputFile::SeekTo(std::uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    throw MakeIoError("Read error on", path_, errno);
  }
}

void InputFile::ReadAhead(const std::function<bool(std::string_view)>& each) {
  UniqueFd kept;
  if (stream_) {
    kept = UniqueFd(::memfd_create("quillop-input", MFD_CLOEXEC));
    if (!kept.valid()) throw MakeIoError("Read error on", path_, errno);
  }
  std::string buffer(64 * 1024, '\0');
  off_t size = 0;
  for (std::size_t got; (got = Read(buffer.data(), buffer.size())) > 0;) {
    const std::string_view piece(buffer.data(), got);
    if (kept.valid() && !WriteAllAt(kept.get(), piece, size)) {
      throw MakeIoError("Read error on", path_, errno);
    }
    size += static_cast<off_t>(got);
    if (!each(piece)) break;
  }
  if (!kept.valid()) {
    SeekTo(0);
    return;
  }
  ::close(std::exchange(fd_, kept.Release()));
  stream_ = false;
}

FileIdentity InputFile::Identity() const { return IdentityOf(fd_, path_.c_str()); }

}  // namespace quillop

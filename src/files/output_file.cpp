/*
 * Gathers small writes in a 64 KiB buffer and passes them to the descriptor when the next piece
 * would not fit, on Flush or on Close. Create yields an object that owns its descriptor,
 * ForDescriptor one that only borrows it, and both write through the same code. A caller has to
 * end with Flush or Close, because destruction drops whatever is still buffered.
 */
#include "files/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/io_error.h"

namespace quillop {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

int OpenForWriting(const std::string& path, int extraFlags) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  // Opened without blocking so a FIFO with no reader fails at once instead of hanging;
  // writes block as usual.
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::optional<OutputFile> OutputFile::Create(const std::string& path) {
  const int fd = OpenForWriting(path, O_TRUNC);
  if (fd < 0) return std::nullopt;
  return OutputFile(fd, path, true);
}

OutputFile OutputFile::ForDescriptor(int fd, std::string name) {
  return OutputFile(fd, std::move(name), false);
}

OutputFile::OutputFile(int fd, std::string path, bool owned)
    : fd_(fd), owned_(owned), path_(std::move(path)) {
  buffer_.reserve(kBufferSize);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      owned_(other.owned_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // Gives up the descriptor held so far before taking over the other's; bytes still in this
    // buffer are dropped, not written.
    Release();
    fd_ = std::exchange(other.fd_, -1);
    owned_ = other.owned_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

// An error unwinding through here has already been raised; what was not written is lost
// either way, so the destructor only gives the descriptor back.
OutputFile::~OutputFile() { Release(); }

void OutputFile::Release() noexcept {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
}

void OutputFile::Write(std::string_view bytes) {
  // With 65,000 bytes waiting, a piece of 600 would make 65,600, over 65,536, so the buffer goes
  // out first. That flush also keeps the order when a large piece bypasses the buffer.
  if (buffer_.size() + bytes.size() > kBufferSize) {
    Flush();
    if (bytes.size() >= kBufferSize) {
      WriteAll(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

void OutputFile::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void OutputFile::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

void OutputFile::WriteAll(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so the loop goes on from done.
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw MakeIoError("Write error on", path_, errno);
    }
    done += static_cast<std::size_t>(put);
  }
}

void OutputFile::Close() {
  Flush();
  if (owned_ && fd_ >= 0) {
    // Clearing fd_ before the close keeps the destructor from closing the same number again when
    // this throws.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) throw MakeIoError("Write error on", path_, errno);
  }
  fd_ = -1;
}

FileIdentity OutputFile::Identity() const { return IdentityOf(fd_, path_.c_str()); }

}  // namespace quillop

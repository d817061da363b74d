#pragma once
// A file opened for reading, closed when the object goes. Opening reports failure by an
// empty result; a read error on the open file raises IoError.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_identity.h"

namespace quillop {

// What bounds a read. A regular file ends at its size; anything else (a device such as
// /dev/zero, a FIFO, a socket) may never end, so it is read up to streamLimit bytes and then
// fails with EFBIG. The default holds the largest tagline collections several times over and
// is read from /dev/zero in milliseconds; all a list or a line can hold is bounded by it.
struct ReadBounds {
  static constexpr std::uint64_t kStreamLimit = 16 * 1024 * 1024;
  // Bytes read between two calls of atEachStep.
  static constexpr std::uint64_t kStepBytes = 4 * 1024 * 1024;
  // How long a stream with nothing to give is waited for between two calls of atEachStep.
  static constexpr int kStepWaitMs = 50;

  std::uint64_t streamLimit = kStreamLimit;
  std::uint64_t stepBytes = kStepBytes;
  // Called after every stepBytes read and every kStepWaitMs spent waiting for a stream, so
  // that a caller can keep its window alive during a long read; it ends the read by throwing.
  // Without it a stream is waited for as long as it takes.
  std::function<void()> atEachStep;
};

class InputFile {
 public:
  // Empty when the file cannot be opened, the name is empty or it names a folder.
  static std::optional<InputFile> Open(const std::string& path, ReadBounds bounds = {});

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Reads up to size bytes; 0 only at the end of the file. Throws IoError, and whatever
  // atEachStep throws.
  std::size_t Read(char* buffer, std::size_t size);

  // Continues reading at offset bytes from the start. Throws IoError.
  void SeekTo(std::uint64_t offset);

  // Reads ahead from the start, handing each piece read to each until it returns false or the
  // file ends; the next Read starts from the beginning again. A stream is kept in memory for
  // that as far as it was read, and then ends there (its identity becomes the copy's); call
  // it before the first read. Throws as Read does.
  void ReadAhead(const std::function<bool(std::string_view)>& each);

  FileIdentity Identity() const;
  const std::string& Path() const { return path_; }

 private:
  InputFile(int fd, std::string path, ReadBounds bounds)
      : fd_(fd), path_(std::move(path)), bounds_(std::move(bounds)) {}
  void Close() noexcept;
  // Waits until a stream has bytes or its end to give, calling atEachStep as time goes by.
  void WaitForStream();
  void Step();

  int fd_ = -1;
  std::string path_;
  ReadBounds bounds_;
  bool stream_ = false;           // not a regular file: non-blocking and bounded
  std::uint64_t streamRead_ = 0;  // bytes a stream has given
  std::uint64_t sinceStep_ = 0;   // bytes read since atEachStep was last called
  std::chrono::steady_clock::time_point lastStep_ = std::chrono::steady_clock::now();
};

}  // namespace quillop

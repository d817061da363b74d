#pragma once
// A file opened for reading, closed when the object goes. Opening reports failure by an
// empty result; a read error on the open file raises IoError.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/file_identity.h"

namespace quillop {

class InputFile {
 public:
  // Empty when the file cannot be opened, the name is empty or it names a folder.
  static std::optional<InputFile> Open(const std::string& path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Reads up to size bytes; 0 only at the end of the file. Throws IoError.
  std::size_t Read(char* buffer, std::size_t size);

  // Continues reading at offset bytes from the start. Throws IoError.
  void SeekTo(std::uint64_t offset);

  FileIdentity Identity() const;
  const std::string& Path() const { return path_; }

 private:
  InputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void Close() noexcept;

  int fd_ = -1;
  std::string path_;
};

}  // namespace quillop

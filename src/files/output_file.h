#pragma once
// A file written through a buffer, closed when the object goes. Creating reports failure by
// an empty result; a write error, also one found when closing, raises IoError.

#include <optional>
#include <string>
#include <string_view>

#include "files/file_identity.h"

namespace quillop {

class OutputFile {
 public:
  // Creates the file anew; an existing file of that name is emptied. Empty when it cannot
  // be created (also for an empty name).
  static std::optional<OutputFile> Create(const std::string& path);

  // Writes to a descriptor that someone else owns (standard output); not closed here.
  static OutputFile ForDescriptor(int fd, std::string name);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  void Write(std::string_view bytes);
  // The line's bytes followed by CR LF.
  void WriteLine(std::string_view line);
  void Flush();
  // Flushes and closes, raising the errors that a destructor would have to swallow.
  void Close();

  FileIdentity Identity() const;
  const std::string& Path() const { return path_; }

 private:
  OutputFile(int fd, std::string path, bool owned);
  void Release() noexcept;
  void WriteAll(std::string_view bytes);

  int fd_ = -1;
  bool owned_ = true;
  std::string path_;
  std::string buffer_;
};

}  // namespace quillop

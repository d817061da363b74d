/*
 * Reads files into memory in chunks and replaces them through FileRewrite, whose IoError
 * exceptions become a false return with errno set.
 */
#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/file_rewrite.h"
#include "files/io_error.h"
#include "files/unique_fd.h"

namespace quillop {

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
      // Drops the chunks read so far, so that a failed read does not hand out part of a file.
      result.bytes.clear();
      return result;
    }
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // Set only at the end of the file; an empty file thus gives kRead with no bytes, not kMissing.
  result.status = FileBytes::Status::kRead;
  return result;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  try {
    std::optional<FileRewrite> rewrite = FileRewrite::Open(path);
    if (!rewrite) return false;
    // Checked before Write, so a stream gets none of the bytes.
    if (rewrite->HowWritten() == FileRewrite::Method::kStream) {
      errno = EINVAL;
      return false;
    }
    rewrite->Out().Write(bytes);
    rewrite->Commit();
    return true;
  } catch (const IoError& error) {
    // An error without a number becomes EIO, so errno is not left at 0.
    errno = error.ErrorNumber() != 0 ? error.ErrorNumber() : EIO;
    return false;
  }
}

}  // namespace quillop

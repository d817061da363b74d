/*
 * Copies two example files into a folder: both are read into memory, the folder is made, then each
 * is written under its own name. Failures are thrown as IoError. If the second write fails, the
 * first copy stays, and a later call accepts it as already present and goes on to the second.
 */
#include "files/example_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/io_error.h"
#include "files/private_folder.h"
#include "files/unique_fd.h"
#include "files/whole_file.h"

namespace quillop {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadExample(const std::string& from, const char* name) {
  const std::string source = from + '/' + name;
  FileBytes bytes = ReadWholeFile(source);
  if (bytes.status != FileBytes::Status::kRead) {
    // A missing file has a status of its own, so its error code is given outright; for other
    // failures errno supplies it.
    throw MakeIoError("Cannot read", source,
                      bytes.status == FileBytes::Status::kMissing ? ENOENT : errno);
  }
  return std::move(bytes.bytes);
}

// Writes one example unless a file of its name is there; O_EXCL, so a file made meanwhile is
// not replaced either.
std::string WriteExample(const std::string& to, const char* name, const std::string& bytes) {
  const std::string target = to + '/' + name;
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd.valid()) {
    // Also reached when the name is a symbolic link, even a dangling one, since O_EXCL does not
    // follow it.
    if (errno == EEXIST) return target;
    throw MakeIoError("Cannot create", target, errno);
  }
  // A write error may surface only at fsync or close, so the copy counts as made once all three
  // succeed.
  if (!WriteAllAt(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    // Saved first because unlink may overwrite errno.
    const int error = errno;
    ::unlink(target.c_str());
    throw MakeIoError("Cannot write", target, error);
  }
  return target;
}

}  // namespace

bool HasExamples(const std::string& folder) {
  return !folder.empty() && IsRegularFile(folder + '/' + kExampleTagfile) &&
         IsRegularFile(folder + '/' + kExampleSource);
}

ExampleFiles CopyExamples(const std::string& from, const std::string& to) {
  // Both are read first, so a missing one leaves nothing behind.
  const std::string taglines = ReadExample(from, kExampleTagfile);
  const std::string source = ReadExample(from, kExampleSource);
  if (!MakePrivateFolders(to)) throw MakeIoError("Cannot create", to, errno);
  ExampleFiles files;
  files.tagfile = WriteExample(to, kExampleTagfile, taglines);
  files.source = WriteExample(to, kExampleSource, source);
  return files;
}

}  // namespace quillop

#include "engine/destination_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/io_error.h"

namespace quillop {

namespace {

// The file to replace whole, or nothing when the destination is written in place.
std::optional<std::string> ReplaceableTarget(const OutputFile& destination) {
  const FileIdentity file = destination.Identity();
  if (!file.regular || file.links != 1 || file.owner != ::geteuid()) return std::nullopt;
  // A name that leads through /proc stands for someone's open descriptor: written in place.
  std::optional<std::string> target = ResolveFileLinks(destination.Path(), ProcLinks::kRefuse);
  if (!target) return std::nullopt;
  // The name must still lead to the file that was opened and checked.
  struct stat named {};
  if (::stat(target->c_str(), &named) != 0 || named.st_dev != file.device ||
      named.st_ino != file.inode) {
    return std::nullopt;
  }
  const std::filesystem::path folder = std::filesystem::path(*target).parent_path();
  const std::string folderName = folder.empty() ? std::string(".") : folder.string();
  if (::faccessat(AT_FDCWD, folderName.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
  return target;
}

}  // namespace

DestinationWriter::DestinationWriter(OutputFile& destination, Kind kind)
    : destination_(destination), kind_(kind) {
  if (kind_ == Kind::kStream) return;
  const std::optional<std::string> target = ReplaceableTarget(destination);
  if (!target) {
    destination_.Truncate();
    return;
  }
  FileReplacement replacement(*target);
  if (!replacement.Valid()) throw MakeIoError("Write error on", destination_.Path(), errno);
  replacement_.emplace(std::move(replacement));
  out_.emplace(OutputFile::ForDescriptor(replacement_->Descriptor(), destination_.Path()));
}

void DestinationWriter::Finish() {
  if (kind_ == Kind::kStream) {
    destination_.Flush();
    return;
  }
  if (!replacement_) {
    destination_.Close();
    return;
  }
  out_->Flush();
  destination_.Close();
  if (!replacement_->Commit()) throw MakeIoError("Write error on", destination_.Path(), errno);
}

void DestinationWriter::KeepWhatWasWritten() noexcept {
  if (kind_ == Kind::kStream) return;
  try {
    Out().Flush();
    Finish();
  } catch (const IoError&) {
  }
}

}  // namespace quillop

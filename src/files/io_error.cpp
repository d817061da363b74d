/*
 * Turns an errno value into message text and an IoError carrying both, such as "Read error on
 * a.txt: Input/output error" for EIO.
 */
#include "files/io_error.h"

#include <system_error>

namespace quillop {

std::string FileErrorText(const std::string& path, int errorNumber) {
  return path + ": " + std::generic_category().message(errorNumber);
}

IoError MakeIoError(const std::string& what, const std::string& path, int errorNumber) {
  return IoError(what + " " + FileErrorText(path, errorNumber), errorNumber);
}

}  // namespace quillop

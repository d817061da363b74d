#include "files/io_error.h"

#include <system_error>

namespace quillop {

IoError MakeIoError(const std::string& what, const std::string& path, int errorNumber) {
  return IoError(what + " " + path + ": " + std::generic_category().message(errorNumber),
                 errorNumber);
}

}  // namespace quillop

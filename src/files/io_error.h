#pragma once
// The one I/O error of the program: a read or write error on a file that is already open,
// or a failed whole-file load or save. The event dispatch shows its message followed by ".".

#include <stdexcept>
#include <string>

namespace quillop {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<what> <path>: <system message for errorNumber>".
IoError MakeIoError(const std::string& what, const std::string& path, int errorNumber);

}  // namespace quillop

#pragma once
// The one I/O error of the program: a read or write error on a file that is already open,
// or a failed whole-file load or save. The event dispatch shows its message followed by ".".

#include <stdexcept>
#include <string>

namespace quillop {

class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& message, int errorNumber = 0)
      : std::runtime_error(message), errorNumber_(errorNumber) {}
  // The system's error number, where one caused it.
  int ErrorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
};

// "<path>: <system message for errorNumber>".
std::string FileErrorText(const std::string& path, int errorNumber);

// "<what> <path>: <system message for errorNumber>".
IoError MakeIoError(const std::string& what, const std::string& path, int errorNumber);

}  // namespace quillop

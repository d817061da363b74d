#pragma once
// How a window is told to be a copy of this program: its class name and title, compared on
// their first 255 bytes, as the program has always compared them.

#include <cstddef>
#include <string_view>

namespace quillop::platform {

inline constexpr std::size_t kComparedBytes = 255;

struct WindowIdentity {
  std::string_view className;  // the class part of WM_CLASS
  std::string_view title;
};

// The part of a name that takes part in the comparison: up to its first NUL, at most
// kComparedBytes bytes.
inline std::string_view ComparedPart(std::string_view name) {
  return name.substr(0, name.find('\0')).substr(0, kComparedBytes);
}

// Byte for byte on the compared parts; an empty class name or title matches nothing.
inline bool SameProgram(const WindowIdentity& own, const WindowIdentity& other) {
  const std::string_view className = ComparedPart(other.className);
  const std::string_view title = ComparedPart(other.title);
  return !className.empty() && !title.empty() && className == ComparedPart(own.className) &&
         title == ComparedPart(own.title);
}

}  // namespace quillop::platform

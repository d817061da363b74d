#pragma once
// A position in screen coordinates.

namespace quillop::platform {

struct Point {
  int X = 0;
  int Y = 0;
};

}  // namespace quillop::platform

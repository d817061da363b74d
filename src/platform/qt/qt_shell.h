#pragma once
// Hands URLs to the desktop's handler.

#include "platform/shell.h"

namespace quillop::platform {

class QtShell final : public Shell {
 public:
  void OpenUrl(const std::string& url) override;
};

}  // namespace quillop::platform

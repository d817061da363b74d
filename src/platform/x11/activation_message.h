#pragma once
// The client message by which one copy of the program asks another to come forward.

namespace quillop::platform {

// The message's type (an atom of this name); its data is not looked at.
inline constexpr const char* kActivateMessageName = "_QUILLOP_ACTIVATE";

}  // namespace quillop::platform

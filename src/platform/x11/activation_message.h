#pragma once
// The client message by which one copy of the program asks another to show its windows.

namespace quillop::platform {

// The message's type (an atom of this name). Its first data item is the ShowWindow command
// that asked for the activation, or kActivateForeground.
inline constexpr const char* kActivateMessageName = "_QUILLOP_ACTIVATE";
inline constexpr int kActivateForeground = 0;

}  // namespace quillop::platform

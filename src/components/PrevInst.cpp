#include "components/PrevInst.h"

#include <cstring>
#include <string>

namespace quillop {

namespace {

using platform::WindowHandle;

// State of the running check, shared by all instances. The enumeration callback reports
// through it alone, so a check is not reentrant.
char OwnTitle[256];
char OwnClassName[256];
std::int32_t MatchCount = 0;
WindowHandle OtherWindow = 0;
WindowHandle OtherPopup = 0;

// Counts W when its class name and text equal those of our application window; always asks
// the enumeration to go on.
bool EnumWindowsProc(platform::Platform& platform, WindowHandle window) {
  char name[256];
  if (platform.windows.GetClassName(window, name, sizeof name) == 0) return true;
  if (std::strcmp(name, OwnClassName) != 0) return true;
  if (platform.windows.GetWindowText(window, name, sizeof name) == 0) return true;
  if (std::strcmp(name, OwnTitle) != 0) return true;
  ++MatchCount;
  if (window != platform.app.Handle()) OtherWindow = window;
  return true;
}

}  // namespace

TPrevInst::TPrevInst(platform::Platform& platform) : AllowedInst(1), platform_(platform) {}

bool TPrevInst::CheckPrevInstance() {
  MatchCount = 0;
  OtherWindow = 0;
  const WindowHandle own = platform_.app.Handle();
  platform_.windows.GetWindowText(own, OwnTitle, sizeof OwnTitle);
  platform_.windows.GetClassName(own, OwnClassName, sizeof OwnClassName);
  platform_.windows.EnumWindows(
      [this](WindowHandle window) { return EnumWindowsProc(platform_, window); });

  if (AllowedInst >= MatchCount) return false;

  const std::string title(OwnTitle, strnlen(OwnTitle, sizeof OwnTitle));
  platform_.boxes.ShowMessage("There is " + std::to_string(AllowedInst) + " instance\rof " + title +
                              "\ralready running !");
  if (OtherWindow != 0) {
    OtherPopup = platform_.windows.GetLastActivePopup(OtherWindow);
    platform_.windows.BringWindowToTop(OtherWindow);
    if (platform_.windows.IsIconic(OtherPopup)) {
      platform_.windows.ShowWindow(OtherPopup, platform::SW_RESTORE);
    } else {
      platform_.windows.SetForegroundWindow(OtherPopup);
    }
  }
  platform_.app.Terminate();
  return true;
}

}  // namespace quillop

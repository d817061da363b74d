#pragma once
// Recording fakes of the platform groups. Every fake appends what it is asked to one shared
// event log, so tests can check the order of calls across groups.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_cursor_table.h"
#include "platform/platform.h"
#include "platform/popup_menu.h"

namespace quillop::fakes {

using namespace quillop::platform;

struct EventLog {
  std::vector<std::string> events;
  void Add(std::string event) { events.push_back(std::move(event)); }
  void Clear() { events.clear(); }
};

class FakeClock final : public Clock {
 public:
  std::uint32_t ms = 0;
  std::uint32_t MillisecondsOfDay() const override { return ms; }
};

class FakeApplication final : public Application {
 public:
  explicit FakeApplication(EventLog& log) : log_(log) {}
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string Title() const override { return title_; }
  void Terminate() override {
    ++terminateRequests;
    log_.Add("terminate");
  }
  bool Terminated() const override { return terminateRequests > 0; }
  void ProcessMessages() override {
    log_.Add("process messages");
    if (onProcessMessages) onProcessMessages();
  }
  void HandleException(const std::exception& error) override {
    errors.push_back(std::string(error.what()) + ".");
    log_.Add("error box: " + errors.back());
  }
  WindowHandle Handle() const override { return handle; }
  void SetForegroundApplicationWindow() override { log_.Add("foreground application"); }
  void BringToFront() override { log_.Add("bring to front"); }
  Point CursorPos() const override { return cursor; }

  int terminateRequests = 0;
  std::vector<std::string> errors;  // texts the error box showed
  WindowHandle handle = 1;
  Point cursor{};
  std::function<void()> onProcessMessages;

 private:
  EventLog& log_;
  std::string title_;
};

class FakeMessageWindows final : public MessageWindows {
 public:
  explicit FakeMessageWindows(EventLog& log) : log_(log) {}
  WindowHandle AllocateHWnd(Procedure procedure) override {
    const WindowHandle h = next_++;
    procedures_[h] = std::move(procedure);
    return h;
  }
  void DeallocateHWnd(WindowHandle window) override {
    procedures_.erase(window);
    std::erase_if(queue_, [window](const Posted& p) { return p.window == window; });
  }
  bool PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override {
    log_.Add("post " + std::to_string(msg));
    queue_.push_back({window, {msg, wParam, lParam, 0}});
    return procedures_.count(window) != 0;
  }
  std::intptr_t DefWindowProc(WindowHandle, std::uint32_t msg, std::uintptr_t,
                              std::intptr_t) override {
    log_.Add("default " + std::to_string(msg));
    return defaultResult;
  }
  // Delivers every queued message, in order; returns how many were delivered.
  int Pump() {
    int n = 0;
    while (!queue_.empty()) {
      Posted p = queue_.front();
      queue_.pop_front();
      auto it = procedures_.find(p.window);
      if (it == procedures_.end()) continue;
      it->second(p.message);
      ++n;
    }
    return n;
  }
  // Sends a message straight to a window's procedure, as the window system would.
  std::intptr_t Send(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) {
    WindowMessage m{msg, wParam, lParam, 0};
    procedures_.at(window)(m);
    return m.Result;
  }
  std::size_t Queued() const { return queue_.size(); }
  bool Allocated(WindowHandle window) const { return procedures_.count(window) != 0; }
  std::intptr_t defaultResult = 0;

 private:
  struct Posted {
    WindowHandle window;
    WindowMessage message;
  };
  EventLog& log_;
  WindowHandle next_ = 100;
  std::map<WindowHandle, Procedure> procedures_;
  std::deque<Posted> queue_;
};

class FakeNotificationArea final : public NotificationArea {
 public:
  explicit FakeNotificationArea(EventLog& log) : log_(log) {}
  bool ShellNotifyIcon(NotifyOp op, const NotifyIconData& data) override {
    calls.push_back({op, data});
    static const char* names[] = {"NIM_ADD", "NIM_MODIFY", "NIM_DELETE"};
    log_.Add(std::string(names[static_cast<int>(op)]) + " " + std::string(data.szTip.data()));
    return result;
  }
  struct Call {
    NotifyOp op;
    NotifyIconData data;
  };
  std::vector<Call> calls;
  bool result = true;

 private:
  EventLog& log_;
};

class FakeTimer final : public Timer {
 public:
  void SetInterval(std::uint32_t ms) override {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) ++restarts;
  }
  std::uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) ++restarts;
  }
  bool Enabled() const override { return enabled_; }
  void SetOnTimer(std::function<void()> handler) override { handler_ = std::move(handler); }
  // One tick, as the event loop would deliver it; false when the timer gives no ticks.
  bool Tick() {
    if (!enabled_ || interval_ == 0 || !handler_) return false;
    handler_();
    return true;
  }
  int restarts = 0;  // how often the wait started afresh

 private:
  std::uint32_t interval_ = 1000;
  bool enabled_ = true;
  std::function<void()> handler_;
};

class FakeTimerFactory final : public TimerFactory {
 public:
  std::unique_ptr<Timer> CreateTimer() override {
    auto t = std::make_unique<FakeTimer>();
    created.push_back(t.get());
    return t;
  }
  std::vector<FakeTimer*> created;  // in creation order; owned by the callers
};

class FakeMessageBoxes final : public MessageBoxes {
 public:
  explicit FakeMessageBoxes(EventLog& log) : log_(log) {}
  void MessageBeep(std::uint32_t type) override { log_.Add("beep " + std::to_string(type)); }
  void InformationBox(const std::string& text) override {
    log_.Add("info: " + text);
    if (onBox) onBox();
  }
  bool ConfirmationBox(const std::string& question) override {
    log_.Add("confirm: " + question);
    bool yes = false;
    if (!answers.empty()) {
      yes = answers.front();
      answers.pop_front();
    }
    if (onBox) onBox();
    return yes;
  }
  void ShowMessage(const std::string& text) override {
    log_.Add("message: " + text);
    if (onBox) onBox();
  }
  void ErrorBox(const std::string& text) override { log_.Add("error box: " + text); }
  std::deque<bool> answers;     // answers to the next confirmation boxes; No when empty
  std::function<void()> onBox;  // runs while a box is "open" (a nested loop)

 private:
  EventLog& log_;
};

class FakeDialogs final : public Dialogs {
 public:
  explicit FakeDialogs(EventLog& log) : log_(log) {}
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override {
    log_.Add("open dialog");
    openRequests.push_back(request);
    return Next(openResults);
  }
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override {
    log_.Add("save dialog");
    saveRequests.push_back(request);
    return Next(saveResults);
  }
  std::optional<Font> ChooseFont(const Font& initial) override {
    log_.Add("font dialog");
    fontRequests.push_back(initial);
    if (fontResults.empty()) return std::nullopt;
    auto r = fontResults.front();
    fontResults.pop_front();
    return r;
  }
  std::deque<std::optional<std::string>> openResults, saveResults;  // cancelled when empty
  std::deque<std::optional<Font>> fontResults;
  std::vector<FileDialogRequest> openRequests, saveRequests;
  std::vector<Font> fontRequests;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) return std::nullopt;
    auto r = q.front();
    q.pop_front();
    return r;
  }
  EventLog& log_;
};

class FakeShell final : public Shell {
 public:
  explicit FakeShell(EventLog& log) : log_(log) {}
  void OpenUrl(const std::string& url) override {
    urls.push_back(url);
    log_.Add("open url " + url);
  }
  std::vector<std::string> urls;

 private:
  EventLog& log_;
};

class FakePopupMenu final : public PopupMenu {
 public:
  explicit FakePopupMenu(EventLog& log) : log_(log) {}
  void Popup(int x, int y) override {
    log_.Add("popup " + std::to_string(x) + "," + std::to_string(y));
    if (onPopup) onPopup();
    log_.Add("popup closed");
  }
  std::function<void()> onPopup;  // runs while the menu is open (the chosen item)

 private:
  EventLog& log_;
};

class FakeWindows final : public Windows {
 public:
  struct Window {
    WindowHandle handle = 0;
    std::string className;
    std::string text;
    WindowHandle lastActivePopup = 0;  // 0: the window itself
    bool iconic = false;
  };
  explicit FakeWindows(EventLog& log) : log_(log) {}
  void EnumWindows(const std::function<bool(WindowHandle)>& visit) override {
    for (const auto& w : table) {
      if (!visit(w.handle)) break;
    }
  }
  int GetClassName(WindowHandle window, char* buffer, int size) override {
    return Copy(Find(window) ? Find(window)->className : std::string(), buffer, size);
  }
  int GetWindowText(WindowHandle window, char* buffer, int size) override {
    return Copy(Find(window) ? Find(window)->text : std::string(), buffer, size);
  }
  WindowHandle GetLastActivePopup(WindowHandle window) override {
    const Window* w = Find(window);
    if (!w) return 0;
    return w->lastActivePopup ? w->lastActivePopup : window;
  }
  bool BringWindowToTop(WindowHandle window) override {
    log_.Add("bring to top " + std::to_string(window));
    return true;
  }
  bool IsIconic(WindowHandle window) override {
    const Window* w = Find(window);
    return w && w->iconic;
  }
  bool ShowWindow(WindowHandle window, int command) override {
    log_.Add("show window " + std::to_string(window) + " " + std::to_string(command));
    return true;
  }
  bool SetForegroundWindow(WindowHandle window) override {
    log_.Add("foreground " + std::to_string(window));
    return true;
  }
  std::vector<Window> table;

 private:
  const Window* Find(WindowHandle h) const {
    for (const auto& w : table) {
      if (w.handle == h) return &w;
    }
    return nullptr;
  }
  static int Copy(const std::string& s, char* buffer, int size) {
    if (size <= 0) return 0;
    const int n = std::min<int>(static_cast<int>(s.size()), size - 1);
    s.copy(buffer, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
  }
  EventLog& log_;
};

// All fakes together, with the Platform bundle that forms and components take.
struct FakePlatform {
  EventLog log;
  FakeClock clock;
  FakeApplication app{log};
  FakeMessageWindows messageWindows{log};
  FakeNotificationArea notificationArea{log};
  FakeTimerFactory timers;
  FakeMessageBoxes boxes{log};
  FakeDialogs dialogs{log};
  FakeShell shell{log};
  FakeWindows windows{log};
  FakeCursorTable cursors;
  Platform platform{app,     messageWindows, notificationArea, timers,  boxes,
                    dialogs, shell,          windows,          cursors, clock};
};

}  // namespace quillop::fakes

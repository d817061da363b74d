#pragma once
// Recording fakes of the platform groups. Every fake appends what it is asked to one shared
// event log, so tests can check the order of calls across groups.

#include <QIcon>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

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
    if (onErrorBox) onErrorBox();
  }
  void BringToFront() override { log_.Add("bring to front"); }

  int terminateRequests = 0;
  std::vector<std::string> errors;  // texts the error box showed
  std::function<void()> onProcessMessages;
  std::function<void()> onErrorBox;  // runs while the error box is open

 private:
  EventLog& log_;
  std::string title_;
};

// Tests report the user's activity by emitting the area's signals, as the tray does.
class FakeNotificationArea final : public NotificationArea {
 public:
  enum class Op { Show, Update, Hide };
  struct Call {
    Op op;
    QIcon picture;
    std::string tip;
  };

  explicit FakeNotificationArea(EventLog& log) : log_(log) {}
  // "tray show <tip>" when the icon appears, "tray update <tip>" while it is shown.
  void Show(const QIcon& picture, const std::string& tip) override {
    calls.push_back({shown ? Op::Update : Op::Show, picture, tip});
    log_.Add((shown ? "tray update " : "tray show ") + tip);
    shown = true;
  }
  void Hide() override {
    calls.push_back({Op::Hide, QIcon(), std::string()});
    log_.Add("tray hide");
    shown = false;
  }
  void SetMenu(QMenu* m) override { menu = m; }
  Host CurrentHost() const override { return host; }

  std::vector<Call> calls;
  bool shown = false;
  QMenu* menu = nullptr;
  Host host = Host::Embedding;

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
  void Beep() override { log_.Add("beep"); }
  // The texts are logged as UTF-8.
  void InformationBox(const QString& text) override {
    log_.Add("info: " + text.toStdString());
    if (onBox) onBox();
  }
  bool ConfirmationBox(const QString& question) override {
    log_.Add("confirm: " + question.toStdString());
    bool yes = false;
    if (!answers.empty()) {
      yes = answers.front();
      answers.pop_front();
    }
    if (onBox) onBox();
    return yes;
  }
  SaveAnswer SaveQuestionBox(const QString& question) override {
    log_.Add("save question: " + question.toStdString());
    SaveAnswer answer = SaveAnswer::kCancel;
    if (!saveAnswers.empty()) {
      answer = saveAnswers.front();
      saveAnswers.pop_front();
    }
    if (onBox) onBox();
    return answer;
  }
  ForeignFileAnswer ForeignFileBox(const QString& question) override {
    log_.Add("foreign file question: " + question.toStdString());
    ForeignFileAnswer answer = ForeignFileAnswer::kCancel;
    if (!foreignFileAnswers.empty()) {
      answer = foreignFileAnswers.front();
      foreignFileAnswers.pop_front();
    }
    if (onBox) onBox();
    return answer;
  }
  std::deque<bool> answers;            // answers to the next confirmation boxes; No when empty
  std::deque<SaveAnswer> saveAnswers;  // answers to the next save questions; Cancel when empty
  // Answers to the next questions about a destination of the user's; Cancel when empty.
  std::deque<ForeignFileAnswer> foreignFileAnswers;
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
  std::optional<std::string> OpenFolder(const FileDialogRequest& request) override {
    log_.Add("folder dialog");
    folderRequests.push_back(request);
    return Next(folderResults);
  }
  std::optional<Font> ChooseFont(const Font& initial) override {
    log_.Add("font dialog");
    fontRequests.push_back(initial);
    if (fontResults.empty()) return std::nullopt;
    auto r = fontResults.front();
    fontResults.pop_front();
    return r;
  }
  // Cancelled when empty.
  std::deque<std::optional<std::string>> openResults, saveResults, folderResults;
  std::deque<std::optional<Font>> fontResults;
  std::vector<FileDialogRequest> openRequests, saveRequests, folderRequests;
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
    if (!failWith.empty()) throw std::runtime_error(failWith);
  }
  std::vector<std::string> urls;
  std::string failWith;  // the error the next opens raise; none while empty

 private:
  EventLog& log_;
};

class FakeCopies final : public Copies {
 public:
  explicit FakeCopies(EventLog& log) : log_(log) {}
  std::vector<ProgramCopy> Join() override {
    log_.Add("join");
    joined = true;
    return copies;
  }
  void Leave() override {
    log_.Add("leave");
    joined = false;
  }
  void BringForward(CopyId copy) override { log_.Add("bring forward " + std::to_string(copy)); }
  std::vector<ProgramCopy> copies;  // what joining finds, oldest first
  bool joined = false;

 private:
  EventLog& log_;
};

// All fakes together, with the Platform bundle that forms and components take.
struct FakePlatform {
  EventLog log;
  FakeClock clock;
  FakeApplication app{log};
  FakeNotificationArea notificationArea{log};
  FakeTimerFactory timers;
  FakeMessageBoxes boxes{log};
  FakeDialogs dialogs{log};
  FakeShell shell{log};
  FakeCopies copies{log};
  Platform platform{app, notificationArea, timers, boxes, dialogs, shell, copies, clock};
};

}  // namespace quillop::fakes

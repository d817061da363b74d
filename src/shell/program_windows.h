#pragma once
// The program's tray and windows in the order they come into being (tray, main window, editor)
// and the end that takes them down in reverse order; the tray's requests act on the main window
// while it lives. Before any of them, the instance guard: a copy it refuses
// makes no window, shows no icon, picks nothing and saves nothing. The settings belong to the
// caller, who loads them before the windows exist; each change the main window makes is saved
// at once, and the end saves them once more once the main window is gone and before the tray
// goes, so the icon still answers while a failed save is being shown. A save writes only the
// keys this copy changed (SettingsStore).

#include <QIcon>
#include <QPoint>
#include <memory>
#include <string>

#include "components/instance_guard.h"
#include "platform/platform.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"

namespace quillop {

class TaglineEditor;
class MainWindow;
class Tray;

class ProgramWindows {
 public:
  // kSkip leaves out the main window's start-up steps, for looking at the windows as designed.
  enum class StartUp { kRun, kSkip };

  // settings: already loaded; it and platform outlive this object. pickMemoryFile: where a
  // shuffle or a sequence keeps its place, known before the start-up pick so that it counts
  // in the round; writtenRecordFile: what the programs last wrote to each destination (empty:
  // beside the pick memory). Errors raised by the windows' creation steps go to the default error
  // handler, and creation goes on. With OneInstance set, a copy that another running copy
  // refuses ends here (Refused()).
  ProgramWindows(ProgramSettings& settings, platform::Platform& platform, const QIcon& trayIcon,
                 const QIcon& windowIcon, std::string pickMemoryFile,
                 StartUp startUp = StartUp::kRun, std::string writtenRecordFile = {});
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;
  // End(), when it has not run yet.
  ~ProgramWindows();

  // True when another copy runs: there are no windows, and the end has been requested.
  bool Refused() const { return !tray_; }

  // While not refused.
  quillop::Tray& Tray() { return *tray_; }
  MainWindow& Main() { return *main_; }
  TaglineEditor& Editor() { return *editor_; }

  // The editor goes, then the main window; the settings are saved with the main window's last
  // position (a failed save is shown by the default error handler, and the end goes on); the
  // tray goes last, taking the icon out of the tray. Runs once; nothing when refused.
  void End();

  // For an end the windows never see (the display connection broke): saves the settings with
  // the main window's last position and touches no window. A failed save goes to the standard
  // error stream, as no box can show it. Does nothing once End() has run.
  void SaveWithoutWindows() noexcept;

 private:
  // The tray's requests reach the main window, and its status the tray's tip; the exit also
  // ends a program whose main window is already gone.
  void ConnectTray();
  // A change made in the main window, saved at once. A failed save is shown by the default
  // error handler once while saves keep failing (a read-only folder), not at every change.
  void SaveChange();

  ProgramSettings& settings_;
  SettingsStore store_;
  bool saveFailing_ = false;
  platform::Platform& platform_;
  InstanceGuard instanceGuard_;
  std::unique_ptr<quillop::Tray> tray_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<TaglineEditor> editor_;
};

}  // namespace quillop

#pragma once
// The tray and the main window on recording fakes, in a scratch folder that holds the
// settings file and the text files of a test.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "settings/settings_place.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "shell/tagline_editor.h"
#include "shell/tray.h"

namespace quillop::testing {

// Writes "shown" to the log when the window it watches is shown.
class ShowRecorder : public QObject {
 public:
  explicit ShowRecorder(fakes::EventLog& log) : log_(log) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) log_.Add("shown");
    return false;
  }

 private:
  fakes::EventLog& log_;
};

class ShellTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyWindows(); }

  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const {
    return std::ifstream(Path(name), std::ios::binary).good();
  }

  // The settings file beside the program file: "[Options]" and the given key lines.
  void WriteIni(const std::vector<std::string>& options) const {
    std::string text = "[Options]\r\n";
    for (const auto& line : options) text += line + "\r\n";
    WriteFile("quillop.ini", text);
  }
  // Settings naming the three files of the scratch folder, plus the given options.
  void WriteIniWithFiles(std::vector<std::string> options) const {
    options.push_back("Tagfile=" + Path("tags.txt"));
    options.push_back("Source=" + Path("source.txt"));
    options.push_back("Destination=" + Path("dest.txt"));
    WriteIni(options);
  }

  // The settings loaded from the scratch folder's settings file, then the windows in program
  // order; the main window's start-up runs as the program runs it. A refused copy has none.
  void CreateWindows(bool runStart = true) {
    LoadSettings(settings, Path("quillop.ini"));
    windows = std::make_unique<ProgramWindows>(
        settings, fake.platform, QIcon(), QIcon(), PickMemoryFileName(Path("quillop.ini")),
        runStart ? ProgramWindows::StartUp::kRun : ProgramWindows::StartUp::kSkip);
    if (windows->Refused()) return;
    tray = &windows->Tray();
    form = &windows->Main();
    edit = &windows->Editor();
  }
  // In the reverse order of their creation, saving the settings, as the program ends.
  void DestroyWindows() {
    tray = nullptr;
    form = nullptr;
    edit = nullptr;
    windows.reset();
  }

  // The switch timer (Timer1) and the countdown timer (Timer2).
  fakes::FakeTimer& Timer1() const { return static_cast<fakes::FakeTimer&>(form->SwitchTimer()); }
  fakes::FakeTimer& Timer2() const {
    return static_cast<fakes::FakeTimer&>(form->CountdownTimer());
  }

  // A control of the main window by its name.
  template <typename T>
  T* Find(const char* name) const {
    T* w = form->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QTabWidget* Tabs() const { return Find<QTabWidget>("PageControl1"); }
  QListView* TaglineList() const { return Find<QListView>("ListBoxManual"); }
  // The tray's menu (the menu the notification area was given).
  QMenu* TrayMenu() const { return fake.notificationArea.menu; }
  QAction* TrayItem(const char* name) const {
    auto* item = TrayMenu()->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
  }

  // Where the event first stands in the log; -1 when it is not there.
  int IndexOf(const std::string& event) const {
    const auto& e = fake.log.events;
    const auto it = std::find(e.begin(), e.end(), event);
    return it == e.end() ? -1 : static_cast<int>(it - e.begin());
  }
  // How often the log holds exactly this event.
  int CountEvents(const std::string& event) const {
    return static_cast<int>(std::count(fake.log.events.begin(), fake.log.events.end(), event));
  }
  // The events that begin with one of the prefixes, in order.
  std::vector<std::string> EventsStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const auto& e : fake.log.events) {
      for (const auto& p : prefixes) {
        if (e.rfind(p, 0) == 0) {
          out.push_back(e);
          break;
        }
      }
    }
    return out;
  }

  fakes::FakePlatform fake;
  ProgramSettings settings;
  std::unique_ptr<ProgramWindows> windows;
  Tray* tray = nullptr;
  MainWindow* form = nullptr;
  TaglineEditor* edit = nullptr;

 private:
  QTemporaryDir dir_;
};

}  // namespace quillop::testing

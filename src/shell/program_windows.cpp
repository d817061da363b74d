/*
 * Creates the tray, the main window and the editor once the instance guard lets this copy run,
 * connects them, and saves the settings at each change and at the end. The tray's requests arrive
 * as signals and run through platform::Dispatch, which passes errors to the default handler. The
 * pointers also record the stage: no tray_ means refused or ended, and no main_ means that there
 * is no window left to act on or to take a position from.
 */
#include "shell/program_windows.h"

#include <exception>
#include <iostream>
#include <utility>

#include "platform/qt/accessible_roles.h"
#include "shell/main_window.h"
#include "shell/tagline_editor.h"
#include "shell/tray.h"

namespace quillop {

ProgramWindows::ProgramWindows(ProgramSettings& settings, platform::Platform& platform,
                               const QIcon& trayIcon, const QIcon& windowIcon,
                               std::string pickMemoryFile, StartUp startUp,
                               std::string writtenRecordFile)
    : settings_(settings),
      store_(settings),
      platform_(platform),
      // Every copy joins, so the copies after it count it; only a copy with OneInstance refuses.
      instanceGuard_(platform, settings.OneInstance) {
  // Leaves all three pointers null, which Refused(), End() and SaveWithoutWindows() rely on.
  if (instanceGuard_.CheckOtherCopies()) return;

  // Before any window exists, so screen readers get the window roles from the start.
  platform::InstallAccessibleRoles();
  tray_ = std::make_unique<quillop::Tray>(platform, trayIcon);

  main_ = std::make_unique<MainWindow>(settings, platform);
  main_->setWindowIcon(windowIcon);
  main_->SetPickMemoryFile(std::move(pickMemoryFile));
  main_->SetWrittenRecordFile(std::move(writtenRecordFile));
  // Connected before Start(), so the status of a pick made there already reaches the tray.
  ConnectTray();
  // With the main window as context the connection ends with it; SaveChange() reads its position.
  QObject::connect(main_.get(), &MainWindow::settingsChanged, main_.get(),
                   [this] { SaveChange(); });
  if (startUp == StartUp::kRun) platform::Dispatch(platform.app, [this] { main_->Start(); });

  editor_ = std::make_unique<TaglineEditor>(settings, platform, main_.get(),
                                            [this] { main_->ReadTaglines(); });
  editor_->setWindowIcon(windowIcon);
  main_->SetEditor(editor_.get());
}

ProgramWindows::~ProgramWindows() { End(); }

void ProgramWindows::ConnectTray() {
  // Each request runs as an event handler does. The main window is the connection's context,
  // so the requests stop reaching it when it goes.
  MainWindow* const main = main_.get();
  QObject::connect(main, &MainWindow::statusChanged, tray_.get(), &quillop::Tray::ShowStatus);
  // Connects one tray signal to one action on the main window. The inner lambdas capture by value,
  // as they run long after this function has returned.
  const auto forward = [this, main](void (quillop::Tray::*request)(), auto action) {
    QObject::connect(tray_.get(), request, main, [this, main, action] {
      platform::Dispatch(platform_.app, [main, action] { action(*main); });
    });
  };
  forward(&quillop::Tray::showRequested, [](MainWindow& window) { window.ShowMainWindow(); });
  forward(&quillop::Tray::pickRequested, [](MainWindow& window) { window.PickTagline(); });
  // With a tagline file set, ReloadTaglineList() shows the window itself, on the page chosen just
  // before.
  forward(&quillop::Tray::manualPickRequested, [](MainWindow& window) {
    window.ShowPage(MainWindow::Page::kTaglines);
    window.ReloadTaglineList();
  });
  forward(&quillop::Tray::settingsRequested, [](MainWindow& window) {
    window.ShowMainWindow();
    window.ShowPage(MainWindow::Page::kSettings);
  });
  // The main window asks first about text not saved; without it the program just ends.
  QObject::connect(tray_.get(), &quillop::Tray::exitRequested, tray_.get(), [this] {
    platform::Dispatch(platform_.app, [this] {
      // main_ is already null while End() shows a failed save and the tray still answers.
      if (main_) {
        main_->ExitProgram();
      } else {
        platform_.app.Terminate();
      }
    });
  });
}

void ProgramWindows::SaveChange() {
  platform::Dispatch(platform_.app, [this] {
    try {
      store_.Save(settings_, {main_->x(), main_->y()}, SettingsStore::Position::kIfMissing);
      saveFailing_ = false;
    } catch (const SettingsWriteError&) {
      // The first failure finds false and is thrown on to be shown; later ones find true and stay
      // silent. A successful save resets the flag, so the next failure is shown again.
      if (std::exchange(saveFailing_, true)) return;
      throw;
    }
  });
}

void ProgramWindows::End() {
  if (!tray_) return;
  editor_.reset();
  // Read now, because the save comes after the window is destroyed.
  const QPoint position = main_->pos();
  main_.reset();
  platform::Dispatch(platform_.app, [&] {
    store_.Save(settings_, {position.x(), position.y()}, SettingsStore::Position::kWrite);
  });
  // Also marks the end as done: a second End(), such as the destructor's, returns at once.
  tray_.reset();
}

void ProgramWindows::SaveWithoutWindows() noexcept {
  if (!main_) return;
  try {
    // Called directly rather than through Dispatch, whose error handler would try to show a box.
    store_.Save(settings_, {main_->x(), main_->y()}, SettingsStore::Position::kWrite);
  } catch (const std::exception& error) {
    std::cerr << "quillop: the settings were not saved: " << error.what() << "\n";
  }
}

}  // namespace quillop

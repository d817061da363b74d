#include "shell/program_windows.h"

#include <exception>
#include <iostream>

#include "platform/qt/accessible_roles.h"
#include "shell/main_window.h"
#include "shell/tagline_editor.h"
#include "shell/tray_window.h"

namespace quillop {

ProgramWindows::ProgramWindows(ProgramSettings& settings, platform::Platform& platform,
                               const QIcon& trayIcon, const QIcon& windowIcon, StartUp startUp)
    : settings_(settings), platform_(platform), instanceGuard_(platform) {
  // Every copy joins, so the copies after it count it; only a copy with OneInstance refuses.
  instanceGuard_.AllowedInst = 1;
  instanceGuard_.Enabled = settings.OneInstance;
  if (instanceGuard_.CheckOtherCopies()) return;

  // Before any window exists, so screen readers get the window roles from the start.
  platform::InstallAccessibleRoles();
  tray_ = std::make_unique<TrayWindow>(platform, trayIcon);
  tray_->setWindowIcon(windowIcon);
  platform::Dispatch(platform.app, [this] { tray_->FormCreate(); });

  main_ = std::make_unique<MainWindow>(settings, platform, *tray_);
  main_->setWindowIcon(windowIcon);
  tray_->SetMainWindow(main_.get());
  if (startUp == StartUp::kRun) platform::Dispatch(platform.app, [this] { main_->FormCreate(); });

  editor_ = std::make_unique<TaglineEditor>(settings, platform, main_.get(),
                                            [this] { main_->ReadTaglines(); });
  editor_->setWindowIcon(windowIcon);
  main_->SetEditor(editor_.get());
}

ProgramWindows::~ProgramWindows() { End(); }

void ProgramWindows::End() {
  if (!tray_) return;
  editor_.reset();
  const QPoint position = main_->pos();
  tray_->SetMainWindow(nullptr);
  main_.reset();
  platform::Dispatch(platform_.app, [&] { SaveSettings(settings_, position.x(), position.y()); });
  tray_.reset();
}

void ProgramWindows::SaveWithoutWindows() noexcept {
  if (!main_) return;
  try {
    SaveSettings(settings_, main_->x(), main_->y());
  } catch (const std::exception& error) {
    std::cerr << "quillop: the settings were not saved: " << error.what() << "\n";
  }
}

}  // namespace quillop

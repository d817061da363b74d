// The program: the application object, the settings loaded before any window exists, the
// three windows, the message loop, and the end that saves the settings as the windows go.

#include <QIcon>
#include <QString>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "files/example_files.h"
#include "files/program_file.h"
#include "platform/qt/abrupt_exit.h"
#include "platform/qt/exit_deadline.h"
#include "platform/qt/local_copies.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_platform.h"
#include "settings/program_settings.h"
#include "settings/settings_place.h"
#include "shell/main_window.h"
#include "shell/program_arguments.h"
#include "shell/program_windows.h"
#include "version/version_text.h"

using namespace quillop;

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kNoDisplayExitCode = 3;

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/quillop/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// Where the installed examples are: beside the program in the portable archive, else in the
// data folder of the installation.
std::string ExamplesFolder() {
  const std::string programFolder = FolderPart(ProgramFileName());
  for (const std::string& folder :
       {programFolder + "/examples", programFolder + "/" + QUILLOP_EXAMPLES_FROM_PROGRAM}) {
    if (HasExamples(folder)) return folder;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const ProgramArguments arguments = ReadProgramArguments(argc, argv);
  switch (arguments.action) {
    case ProgramAction::kHelp:
      std::cout << kProgramHelp << std::flush;
      return std::cout ? 0 : 1;
    case ProgramAction::kVersion:
      // The editor links QScintilla, so the program is distributed under its GPL-3.
      std::cout << VersionText("quillop", ProgramLicence::kGpl3) << std::flush;
      return std::cout ? 0 : 1;
    case ProgramAction::kUsageError:
      std::cerr << "quillop: " << arguments.error << "\n"
                << kProgramUsage << "Try 'quillop --help' for more information.\n";
      return kUsageExitCode;
    case ProgramAction::kRun:
      break;
  }
  if (!platform::QtApplication::ChooseDisplayPlatform()) {
    std::cerr << "quillop: no display to show the program on (is DISPLAY or WAYLAND_DISPLAY "
                 "set?).\n"
                 "To pick a tagline without a desktop, use quillop-pick.\n";
    return kNoDisplayExitCode;
  }

  platform::QtApplication app(argc, argv);
  // Another copy asked this one to come forward: the main window is shown restored, and the
  // editor or a box that holds it comes in front of it. Set once the windows exist.
  std::function<void()> comeForward;
  const auto onComeForward = [&comeForward] {
    if (comeForward) comeForward();
  };
  platform::QtPlatform qt(
      app, std::make_unique<platform::LocalCopies>(platform::LocalCopies::Folder(), onComeForward));
  platform::Platform& platform = qt.Get();
  platform.app.SetTitle("Quillop");
  ProgramSettings settings;
  const bool firstStart = LoadSettings(settings, SettingsFileName()) == SettingsFileState::kMissing;

  ProgramWindows windows(settings, platform, QIcon(QStringLiteral(":/quillop/icon-32.png")),
                         ProgramIcon(), PickMemoryFileName(SettingsFileName()),
                         ProgramWindows::StartUp::kRun, WrittenRecordFileName(SettingsFileName()));
  // Refused: the user has been told and the other copy asked forward; nothing to save.
  if (windows.Refused()) {
    platform::EndWithin(platform::kTeardownDeadline, 0);
    return 0;
  }
  comeForward = [&windows] { windows.Main().ShowMainWindow(); };
  windows.Main().OfferExamples(ExamplesFolder(), firstStart);

  // Made last, so that all it needs outlives it at exit.
  const platform::AbruptExitAction saveAtAbruptExit([&windows] { windows.SaveWithoutWindows(); });
  platform::QtApplication::exec();

  windows.End();
  // All is saved: Qt's teardown may not hold the process up.
  platform::EndWithin(platform::kTeardownDeadline, 0);
  return 0;
}

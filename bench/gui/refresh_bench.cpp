// Refresh (the Refresh button: ReadTaglines) of a 40000-line tagline file in the main window
// on the offscreen platform: the list filled with its first 32000 taglines, the count label
// and the warning set, and the window repainted. Beside it, the engine's read of the same file
// into a list that nothing shows. Wall-clock time: the file comes from the page cache.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/tagline_engine.h"
#include "engine/tagline_file.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_platform.h"
#include "shell/main_form.h"
#include "shell/tray_form.h"

namespace quillop {
namespace {

constexpr int kTaglines = 40000;

// A scratch folder with the tagline file, removed at the end of the run.
class Workspace {
 public:
  Workspace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillop-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    std::ofstream out(TagFile(), std::ios::binary);
    for (int i = 1; i <= kTaglines; ++i) {
      out << "Tagline number " << i << ": a sentence of ordinary length to read.\r\n";
    }
  }
  ~Workspace() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string TagFile() const { return (dir_ / "tags.txt").string(); }

 private:
  std::filesystem::path dir_;
};

Workspace* workspace = nullptr;
platform::QtPlatform* qtPlatform = nullptr;

void BM_RefreshInMainWindow(benchmark::State& state) {
  platform::Platform& platform = qtPlatform->Get();
  ProgramSettings settings;
  settings.Tagfile = workspace->TagFile();
  TTrayForm tray(platform, QIcon());
  TMainForm form(settings, platform, tray);
  form.SwitchTimer().SetEnabled(false);
  form.ShowPage(TMainForm::Page::kTaglines);
  form.ShowMainWindow();
  QCoreApplication::processEvents();
  auto* refresh = form.findChild<QPushButton*>(QStringLiteral("Button10"));
  auto* list = form.findChild<QListView*>(QStringLiteral("ListBoxManual"));
  auto* count = form.findChild<QLabel*>(QStringLiteral("NumberOfTagsLabel"));
  auto* warning = form.findChild<QLabel*>(QStringLiteral("Warning32000"));
  if (!refresh || !list || !count || !warning) {
    state.SkipWithError("a control of the main window is missing");
    return;
  }

  for (auto _ : state) {
    refresh->click();
    QCoreApplication::processEvents();  // layout and paint of the refilled list
  }

  if (list->model()->rowCount() != kTaglineListCap ||
      count->text() != QStringLiteral("Total taglines:32000") || !warning->isVisible()) {
    state.SkipWithError("the refresh did not fill the window");
  }
}
BENCHMARK(BM_RefreshInMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

void BM_EngineReadTaglines(benchmark::State& state) {
  const std::string tagfile = workspace->TagFile();
  std::size_t listed = 0;
  for (auto _ : state) {
    const TaglineList list = ReadTaglineList(tagfile, kTaglineListCap);
    listed = list.entries.size();
    benchmark::DoNotOptimize(listed);
  }
  if (listed != static_cast<std::size_t>(kTaglineListCap)) {
    state.SkipWithError("the engine did not list 32000 taglines");
  }
}
BENCHMARK(BM_EngineReadTaglines)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

}  // namespace
}  // namespace quillop

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime = (std::filesystem::temp_directory_path() / "quillop-bench-rt-XXXXXX");
  const bool haveRuntime = ::mkdtemp(runtime.data()) != nullptr;
  if (haveRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  int status = 0;
  {
    quillop::platform::QtApplication app(argc, argv);
    quillop::platform::QtPlatform qt(app);
    quillop::Workspace workspace;
    quillop::workspace = &workspace;
    quillop::qtPlatform = &qt;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
      status = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
  }
  if (haveRuntime) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  return status;
}

// Refresh (the Refresh button: ReadTaglines) of a 40000-line tagline file in the main window
// on the offscreen platform: the list filled with its first 32000 taglines, the count label
// and the warning set, and the window repainted. Beside it, the engine's read of the same file
// into a list that nothing shows. Wall-clock time: the file comes from the page cache.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/tagline_engine.h"
#include "engine/tagline_file.h"
#include "offscreen_bench.h"
#include "platform/qt/qt_platform.h"
#include "shell/main_window.h"
#include "shell/tray.h"

namespace quillop {
namespace {

constexpr int kTaglines = 40000;

// The tagline file, in a scratch folder removed at the end of the run.
class Workspace {
 public:
  Workspace() {
    std::ofstream out(TagFile(), std::ios::binary);
    for (int i = 1; i <= kTaglines; ++i) {
      out << "Tagline number " << i << ": a sentence of ordinary length to read.\r\n";
    }
  }

  std::string TagFile() const { return folder_.File("tags.txt"); }

 private:
  bench::ScratchFolder folder_;
};

Workspace* workspace = nullptr;
platform::QtPlatform* qtPlatform = nullptr;

void BM_RefreshInMainWindow(benchmark::State& state) {
  platform::Platform& platform = qtPlatform->Get();
  ProgramSettings settings;
  settings.Tagfile = workspace->TagFile();
  Tray tray(platform, QIcon());
  MainWindow form(settings, platform);
  QObject::connect(&form, &MainWindow::statusChanged, &tray, &Tray::ShowStatus);
  form.SwitchTimer().SetEnabled(false);
  form.ShowPage(MainWindow::Page::kTaglines);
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
  quillop::Workspace workspace;
  quillop::workspace = &workspace;
  return quillop::bench::RunOffscreenBenchmarks(
      argc, argv, [](quillop::platform::QtPlatform& qt) { quillop::qtPlatform = &qt; });
}

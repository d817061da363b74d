// Opening the tagline editor ("Edit") on tagline files of 1, 10 and 100 MB on the offscreen
// platform: the time until the editor shows the file and has painted, and the resident memory
// the opening adds (its peak while loading and what stays once ready), in MB and as a multiple
// of the file's size. Wall-clock time: the file comes from the page cache.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "offscreen_bench.h"
#include "platform/qt/qt_platform.h"
#include "settings/program_settings.h"
#include "shell/tagline_editor.h"

namespace quillop {
namespace {

constexpr std::int64_t kMegabyte = 1024 * 1024;

// One tagline file per size, in a scratch folder removed at the end of the run.
class Workspace {
 public:
  // A UTF-8 tagline file of about megabytes MB: lines of ordinary length, every tenth with an
  // accented letter.
  const std::string& TagFile(std::int64_t megabytes) {
    auto found = files_.find(megabytes);
    if (found != files_.end()) return found->second;
    const std::string path = folder_.File("tags-" + std::to_string(megabytes) + ".txt");
    std::ofstream out(path, std::ios::binary);
    std::int64_t written = 0;
    for (int i = 1; written < megabytes * kMegabyte; ++i) {
      std::string line = "Tagline number " + std::to_string(i) +
                         (i % 10 == 0 ? ": caf\xC3\xA9 talk" : ": ordinary talk") +
                         ", a sentence of ordinary length to read.\r\n";
      out << line;
      written += static_cast<std::int64_t>(line.size());
    }
    return files_.emplace(megabytes, path).first->second;
  }

 private:
  bench::ScratchFolder folder_;
  std::map<std::int64_t, std::string> files_;
};

Workspace* workspace = nullptr;
platform::QtPlatform* qtPlatform = nullptr;

// A field of /proc/self/status in kB.
std::int64_t StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  std::int64_t value = 0;
  while (status >> name) {
    if (name == field + ":") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

// Sets the peak resident size back to the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_OpenInEditor(benchmark::State& state) {
  const std::int64_t megabytes = state.range(0);
  platform::Platform& platform = qtPlatform->Get();
  ProgramSettings settings;
  settings.Tagfile = workspace->TagFile(megabytes);
  const double fileMb =
      static_cast<double>(std::filesystem::file_size(settings.Tagfile)) / kMegabyte;
  QWidget mainWindow;
  mainWindow.show();
  double peakMb = 0;
  double keptMb = 0;

  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TaglineEditor>(settings, platform, &mainWindow, [] {});
    QCoreApplication::processEvents();
    const std::int64_t before = StatusKilobytes("VmRSS");
    ResetPeak();
    state.ResumeTiming();

    form->Open();
    QCoreApplication::processEvents();  // layout and first paint of the editor

    state.PauseTiming();
    peakMb = std::max(peakMb, static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024);
    keptMb = std::max(keptMb, static_cast<double>(StatusKilobytes("VmRSS") - before) / 1024);
    if (mainWindow.isEnabled()) state.SkipWithError("the editor did not open the file");
    form.reset();
    mainWindow.setEnabled(true);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["kept_MB"] = keptMb;
  state.counters["peak_x_file"] = peakMb / fileMb;
}
BENCHMARK(BM_OpenInEditor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillop

int main(int argc, char** argv) {
  quillop::Workspace workspace;
  quillop::workspace = &workspace;
  return quillop::bench::RunOffscreenBenchmarks(
      argc, argv, [](quillop::platform::QtPlatform& qt) { quillop::qtPlatform = &qt; });
}

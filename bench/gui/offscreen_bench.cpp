/*
 * Sets the environment before Qt starts, then keeps the runtime folder, application and platform
 * alive as locals until the benchmarks have run.
 */
#include "offscreen_bench.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <system_error>

#include "platform/qt/qt_application.h"

namespace quillop::bench {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillop-bench-XXXXXX").string();
  // mkdtemp fills in the X's in place; on failure dir_ stays empty, which the destructor checks.
  if (::mkdtemp(pattern.data())) dir_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

int RunOffscreenBenchmarks(int argc, char** argv,
                           const std::function<void(platform::QtPlatform&)>& setUp) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Declared before the application, so it is removed only after Qt's objects are gone.
  const ScratchFolder runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.File("").c_str(), 1);

  platform::QtApplication app(argc, argv);
  platform::QtPlatform qt(app);
  setUp(qt);
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows; a leftover argument ends the run with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quillop::bench

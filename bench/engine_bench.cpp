// Throughput of the tagline engine on generated tagline files: counting, a whole random pick
// and filling the list. The files are made once per run in a temporary folder. File work is
// timed by the wall clock: reading from the page cache is kernel time that a busy machine
// stretches.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/line_ends.h"
#include "engine/line_scan.h"
#include "engine/pick_order.h"
#include "engine/tagline_engine.h"
#include "engine/tagline_file.h"
#include "engine/template_expansion.h"

namespace quillop {
namespace {

// Each pick draws from another time of day, so the second reading stops at another line.
class SteppingClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override { return now_ += 7919; }

 private:
  mutable std::uint32_t now_ = 0;
};

class Workspace {
 public:
  Workspace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillop-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    std::ofstream(File("source.txt"), std::ios::binary) << "-- \r\nRegards\r\n%TAG%\r\n";
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // A tagline file of about `bytes` bytes: numbered lines of 80 bytes with CR LF.
  const std::string& Taglines(std::int64_t bytes) {
    auto [it, added] = taglines_.try_emplace(bytes);
    if (!added) return it->second;
    it->second = File("taglines-" + std::to_string(bytes) + ".txt");
    std::ofstream out(it->second, std::ios::binary);
    std::string line(78, '.');
    std::vector<char> block;
    for (std::int64_t written = 0, n = 1; written < bytes; ++n) {
      const std::string number = "Tagline " + std::to_string(n) + " ";
      line.replace(0, number.size(), number);
      block.insert(block.end(), line.begin(), line.end());
      block.push_back('\r');
      block.push_back('\n');
      written += 80;
      if (block.size() >= (1 << 20) || written >= bytes) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
      }
    }
    return it->second;
  }

 private:
  std::filesystem::path folder_;
  std::map<std::int64_t, std::string> taglines_;
};

Workspace& Files() {
  static Workspace workspace;
  return workspace;
}

struct Bench {
  TaglineFiles files;
  PickReport report;  // hears nothing
  SteppingClock clock;
  TaglineEngine engine{clock};

  explicit Bench(const std::string& tagfile)
      : files{tagfile, Files().File("source.txt"), Files().File("destination.txt")} {}
};

void BM_CheckNumberOfTags(benchmark::State& state) {
  const std::int64_t bytes = state.range(0);
  Bench bench(Files().Taglines(bytes));
  std::optional<std::int64_t> count;
  for (auto _ : state) {
    count = CountTaglinesIn(bench.files.tagfile);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel("taglines: " + std::to_string(count.value_or(-1)));
}

void BM_PickTagline(benchmark::State& state) {
  const std::int64_t bytes = state.range(0);
  Bench bench(Files().Taglines(bytes));
  for (auto _ : state) {
    if (bench.engine.PickTagline(bench.files, bench.report) != PickOutcome::kWritten) {
      state.SkipWithError("pick failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// A random pick against a shuffle pick on the same file, side by side: the shuffle also reads
// and replaces its memory file, under its lock. That file keeps one bit per tagline, so it is
// to stay within n / 8 + 4096 bytes (counters state_bytes and state_bound).
void BM_PickInOrder(benchmark::State& state) {
  const std::int64_t bytes = state.range(0);
  const auto order = static_cast<PickOrder>(state.range(1));
  Bench bench(Files().Taglines(bytes));
  bench.files.collection.order = order;
  if (order != PickOrder::kRandom) {
    bench.files.pickMemory = Files().File("pick-" + std::to_string(bytes) + ".state");
    std::filesystem::remove(bench.files.pickMemory);
  }
  for (auto _ : state) {
    if (bench.engine.PickTagline(bench.files, bench.report) != PickOutcome::kWritten) {
      state.SkipWithError("pick failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel(std::string(PickOrderName(order)));
  if (bench.files.pickMemory.empty()) return;
  std::ifstream in(bench.files.pickMemory, std::ios::binary);
  const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<PickMemory> memory = DecodePickMemory(kept);
  if (!memory) {
    state.SkipWithError("no pick memory kept");
    return;
  }
  state.counters["state_bytes"] = static_cast<double>(kept.size());
  state.counters["state_bound"] = static_cast<double>(memory->count / 8 + 4096);
}

void BM_ReadTaglines(benchmark::State& state) {
  Bench bench(Files().Taglines(40000 * 80));
  std::size_t listed = 0;
  for (auto _ : state) {
    const TaglineList list = ReadTaglineList(bench.files.tagfile, kTaglineListCap);
    listed = list.entries.size();
    benchmark::DoNotOptimize(listed);
  }
  state.SetItemsProcessed(state.iterations() * 40000);
  state.SetLabel("listed: " + std::to_string(listed));
}

// The scan alone, on bytes already in memory: the ceiling for counting. Lines end as the
// mode reads them (CR LF, or LF alone for LineEnds::kLf).
template <LineEnds kEnds>
void BM_ScanInMemory(benchmark::State& state) {
  const std::string_view lineEnd = LineBreak(kEnds);
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += std::string(80 - lineEnd.size(), static_cast<char>('a' + i % 26));
    text += lineEnd;
  }
  for (auto _ : state) {
    LineScanState scan;
    benchmark::DoNotOptimize(
        ScanNonEmptyLineEnds(text.data(), text.size(), UINT64_MAX, scan, kEnds));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A tagline of n markers on a line of the same length that starts with one: every marker the
// tagline brings is replaced again while the pass is within the line, n replacements in all,
// and the line ends up about twice as long.
void BM_TagPassMarkersInTagline(benchmark::State& state) {
  const auto markers = static_cast<std::size_t>(state.range(0));
  std::string tagline;
  tagline.reserve(markers * kTagMarker.size());
  for (std::size_t i = 0; i < markers; ++i) tagline += kTagMarker;
  std::string source(kTagMarker);
  source.resize(tagline.size(), '-');
  std::string line;
  for (auto _ : state) {
    state.PauseTiming();
    line = source;
    state.ResumeTiming();
    ApplyTagPass(line, tagline);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
  state.SetLabel("output: " + std::to_string(line.size()) + " bytes");
}

constexpr std::int64_t k10MB = 10'000'000;
constexpr std::int64_t k1GB = 1'000'000'000;

BENCHMARK(BM_CheckNumberOfTags)
    ->Arg(k10MB)
    ->Arg(k1GB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PickTagline)->Arg(k10MB)->Arg(k1GB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickInOrder)
    ->ArgsProduct({{k10MB, k1GB},
                   {static_cast<std::int64_t>(PickOrder::kRandom),
                    static_cast<std::int64_t>(PickOrder::kShuffle)}})
    ->ArgNames({"bytes", "order"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadTaglines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ScanInMemory, LineEnds::kCrLf)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ScanInMemory, LineEnds::kLf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagPassMarkersInTagline)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillop

BENCHMARK_MAIN();

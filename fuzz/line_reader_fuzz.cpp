// The line reader against the line rules applied plainly to the whole text. The first bytes
// of the input choose the buffer size, k, the index spacing, the collection cap, the start
// state of the scan, the line ends (CR and CR LF, or a lone LF too) and a short sequence of
// reader calls; the rest is the file's content.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_reader.h"
#include "engine/line_scan.h"
#include "engine/tagline_file.h"
#include "files/input_file.h"
#include "fuzz_check.h"

namespace quillop::fuzz {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

// An in-memory file the reader opens by its /proc name: every run is a real file to the
// reader without touching the disk.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("quillop-fuzz-lines", MFD_CLOEXEC)) {
    Check(fd_ >= 0, "memfd_create failed");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { ::close(fd_); }

  void Hold(std::string_view bytes) {
    Check(::ftruncate(fd_, 0) == 0, "ftruncate failed");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      Check(written > 0, "pwrite failed");
      done += static_cast<std::size_t>(written);
    }
  }

  InputFile Open() const {
    auto file = InputFile::Open(path_);
    Check(file.has_value(), "the in-memory file does not open");
    return std::move(*file);
  }

 private:
  int fd_;
  std::string path_;
};

// The text read by the rules, one byte at a time: a CR ends a line and takes an LF right
// behind it along; with LineEnds::kLf any other LF ends a line too; Ctrl-Z ends the text; the
// end of the text ends a last line only when it has characters.
struct PlainLine {
  std::string text;
  std::uint64_t endAt;  // where its CR or LF stands; kOpen for a last line without one
};
constexpr std::uint64_t kOpen = UINT64_MAX;

struct PlainText {
  LineEnds ends;
  std::string_view bytes;  // up to the first Ctrl-Z
  std::vector<PlainLine> lines;
  std::vector<std::string> taglines;
  std::vector<std::uint64_t> taglinesAmongFirst;  // [i]: non-empty lines among lines[0, i)

  PlainText(std::string_view all, LineEnds lineEnds)
      : ends(lineEnds), bytes(all.substr(0, all.find(kCtrlZ))) {
    // A file with a CR in its text keeps CR line ends; one without reads by LF.
    if (ends == LineEnds::kFile) {
      ends = bytes.find(kCr) == std::string_view::npos ? LineEnds::kLf : LineEnds::kCrLf;
    }
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == kLf && ends == LineEnds::kLf) {
        lines.push_back({current, i});
        current.clear();
        open = false;
      } else if (bytes[i] == kCr) {
        lines.push_back({current, i});
        current.clear();
        open = false;
        if (i + 1 < bytes.size() && bytes[i + 1] == kLf) ++i;
      } else {
        current += bytes[i];
        open = true;
      }
    }
    if (open) lines.push_back({current, kOpen});
    taglinesAmongFirst.push_back(0);
    for (const PlainLine& line : lines) {
      if (!line.text.empty()) taglines.push_back(line.text);
      taglinesAmongFirst.push_back(taglines.size());
    }
  }

  std::optional<std::string> Tagline(std::uint64_t k) const {
    if (k == 0 || k > taglines.size()) return std::nullopt;
    return taglines[k - 1];
  }

  // Lines whose CR or LF lies before offset.
  std::size_t LinesEndedBefore(std::uint64_t offset) const {
    const auto it = std::partition_point(lines.begin(), lines.end(),
                                         [offset](const PlainLine& l) { return l.endAt < offset; });
    return static_cast<std::size_t>(it - lines.begin());
  }

  // The state a reader coming from the start has at offset.
  LineScanState StateAt(std::uint64_t offset) const {
    const bool afterCr = offset >= 1 && bytes[offset - 1] == kCr;
    const bool afterLineEndLf =
        offset >= 1 && bytes[offset - 1] == kLf &&
        (ends == LineEnds::kLf || (offset >= 2 && bytes[offset - 2] == kCr));
    return LineScanState{afterCr, offset == 0 || afterCr || afterLineEndLf};
  }
};

// A reader that stands between lines, over the plain lines.
struct LineModel {
  const PlainText& text;
  std::size_t next = 0;

  bool ReadLine(std::string& line) {
    if (next == text.lines.size()) return false;
    line = text.lines[next++].text;
    return true;
  }
  std::uint64_t SkipNonEmptyLines(std::uint64_t count) {
    std::uint64_t skipped = 0;
    for (; skipped < count && next < text.lines.size(); ++next) {
      if (!text.lines[next].text.empty()) ++skipped;
    }
    return skipped;
  }
  void SkipEmptyLines() {
    while (next < text.lines.size() && text.lines[next].text.empty()) ++next;
  }
};

struct Choices {
  static constexpr std::size_t kSize = 13;
  static constexpr std::size_t kCalls = 8;

  std::size_t bufferSize;
  std::uint64_t k;
  std::uint64_t spacing;
  std::size_t cap;
  LineScanState scanState;
  LineEnds ends;
  std::array<std::uint8_t, kCalls> calls;

  Choices(const std::uint8_t* data, std::size_t size) {
    const auto byte = [&](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
    // Every read is a system call: a buffer far smaller than the text only slows the runs
    // down, the edges of the pieces fall at the same kinds of places in a short text. The
    // top choices take the whole text in one read, as the default size does for any text
    // this short, without clearing the default's quarter megabyte on every run.
    const std::size_t textSize = size > kSize ? size - kSize : 0;
    bufferSize = byte(0) < 240 ? std::max<std::size_t>(byte(0) + 1u, textSize / 32)
                               : std::max<std::size_t>(textSize + byte(0) - 240u, 1);
    k = byte(1);
    spacing = byte(2) + 1u;
    cap = byte(3);
    // A CR just read also means a line starts next.
    scanState.previousCr = (byte(4) & 1) != 0;
    scanState.atLineStart = (byte(4) & 3) != 0;
    // The file's own choice half of the time, as every file is read unless told otherwise.
    ends = (byte(4) & 8) != 0   ? LineEnds::kFile
           : (byte(4) & 4) != 0 ? LineEnds::kLf
                                : LineEnds::kCrLf;
    for (std::size_t i = 0; i < kCalls; ++i) calls[i] = byte(5 + i);
  }
};

void CheckPosition(const PlainText& text, const LinePosition& position,
                   std::uint64_t taglinesBeforeCall) {
  Check(position.offset <= text.bytes.size(), "noted position lies past the text");
  const LineScanState state = text.StateAt(position.offset);
  Check(position.state.previousCr == state.previousCr &&
            position.state.atLineStart == state.atLineStart,
        "noted position carries the wrong state");
  const std::uint64_t ended = text.taglinesAmongFirst[text.LinesEndedBefore(position.offset)];
  Check(position.nonEmptyBefore == ended - taglinesBeforeCall,
        "noted position counts the wrong number of taglines behind it");
}

void CheckWholeReading(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  InputFile input = file.Open();
  LineReader reader(input, choices.bufferSize, choices.ends);
  // Lines that go out as they are read need the line ends known first.
  reader.DecideLineEnds();
  Check(reader.Ends() == text.ends, "DecideLineEnds decides other line ends");
  std::string line;
  for (const PlainLine& expected : text.lines) {
    Check(reader.ReadLine(line), "ReadLine ends too early");
    Check(line == expected.text, "ReadLine gives another line");
  }
  Check(!reader.ReadLine(line), "ReadLine goes on past the last line");
  Check(!reader.ReadLine(line), "ReadLine starts again after the end");
}

void CheckCount(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  InputFile input = file.Open();
  LineReader reader(input, choices.bufferSize, choices.ends);
  Check(CountTaglines(reader) == static_cast<std::int64_t>(text.taglines.size()),
        "CountTaglines differs from the plain count");
}

void CheckCollect(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  InputFile input = file.Open();
  LineReader reader(input, choices.bufferSize, choices.ends);
  std::vector<std::string> entries;
  CollectTaglines(reader, choices.cap, entries);
  const std::size_t kept = std::min(choices.cap, text.taglines.size());
  Check(entries == std::vector<std::string>(text.taglines.begin(),
                                            text.taglines.begin() + static_cast<long>(kept)),
        "CollectTaglines collects other taglines");
  std::string line;
  Check(!reader.ReadLine(line), "CollectTaglines leaves part of the file unread");
}

std::vector<std::uint64_t> WantedKs(const Choices& choices, const PlainText& text) {
  const std::uint64_t n = text.taglines.size();
  std::vector<std::uint64_t> ks = {choices.k, 1, n, n + 1, (n + 1) / 2};
  std::sort(ks.begin(), ks.end());
  ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
  return ks;
}

void CheckTaglines(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  for (const std::uint64_t k : WantedKs(choices, text)) {
    InputFile input = file.Open();
    LineReader reader(input, choices.bufferSize, choices.ends);
    Check(ReadTagline(reader, k) == text.Tagline(k), "ReadTagline finds another tagline");
  }
}

void CheckIndex(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  TaglineIndex index;
  {
    InputFile input = file.Open();
    LineReader reader(input, choices.bufferSize, choices.ends);
    index = IndexTaglines(reader, input.Identity(), choices.spacing);
  }
  Check(index.count == static_cast<std::int64_t>(text.taglines.size()),
        "IndexTaglines counts differently");
  std::uint64_t earliest = choices.spacing;
  for (const LinePosition& position : index.positions) {
    Check(position.offset >= earliest, "noted positions lie closer than the spacing");
    earliest = position.offset + choices.spacing;
    CheckPosition(text, position, 0);
  }
  for (const std::uint64_t k : WantedKs(choices, text)) {
    InputFile input = file.Open();
    LineReader reader(input, choices.bufferSize, choices.ends);
    Check(ReadTagline(reader, k, input.Identity(), index) == text.Tagline(k),
          "ReadTagline from the index finds another tagline");
  }
}

// A sequence of reader calls against the same calls on the plain lines. Each call byte holds
// the kind in its low two bits and a count in the rest.
void CheckCalls(const MemoryFile& file, const Choices& choices, const PlainText& text) {
  InputFile input = file.Open();
  LineReader reader(input, choices.bufferSize, choices.ends);
  reader.DecideLineEnds();
  LineModel model{text};
  std::string line;
  std::string expected;
  for (const std::uint8_t call : choices.calls) {
    const std::uint64_t count = call >> 2;
    switch (call & 3) {
      case 0: {
        const bool read = reader.ReadLine(line);
        Check(read == model.ReadLine(expected), "ReadLine ends elsewhere");
        Check(!read || line == expected, "ReadLine gives another line");
        break;
      }
      case 1:
        Check(reader.SkipNonEmptyLines(count) == model.SkipNonEmptyLines(count),
              "SkipNonEmptyLines passes another number of taglines");
        break;
      case 2:
        reader.SkipEmptyLines();
        model.SkipEmptyLines();
        break;
      default: {
        // Note positions while skipping, then go back to the last one, as the index does.
        const std::uint64_t before = text.taglinesAmongFirst[model.next];
        std::vector<LinePosition> noted;
        const std::uint64_t skipped = reader.SkipNonEmptyLines(
            count, [&](const LinePosition& position) { noted.push_back(position); });
        Check(skipped == model.SkipNonEmptyLines(count),
              "SkipNonEmptyLines with noting passes another number of taglines");
        for (const LinePosition& position : noted) CheckPosition(text, position, before);
        if (noted.empty()) break;
        const LinePosition& back = noted.back();
        reader.Resume(back);
        model.next = text.LinesEndedBefore(back.offset);
        if (!back.state.atLineStart) {
          // Inside a tagline only skipping makes sense; that tagline is the first passed.
          const std::uint64_t more = 1 + (count & 7);
          Check(reader.SkipNonEmptyLines(more) == model.SkipNonEmptyLines(more),
                "SkipNonEmptyLines from inside a line passes another number of taglines");
        }
        break;
      }
    }
  }
}

void CheckScan(std::string_view bytes, const Choices& choices, LineEnds ends) {
  for (const LineScanKind kind : {LineScanKind::kSse2, LineScanKind::kAvx2}) {
    if (!LineScanKindAvailable(kind)) continue;
    LineScanState fastState = choices.scanState;
    LineScanState slowState = choices.scanState;
    const LineScanResult fast =
        ScanNonEmptyLineEndsWith(kind, bytes.data(), bytes.size(), choices.k, fastState, ends);
    const LineScanResult slow =
        ScanNonEmptyLineEndsBytewise(bytes.data(), bytes.size(), choices.k, slowState, ends);
    Check(fast.consumed == slow.consumed && fast.found == slow.found,
          "the fast scan stops elsewhere than the bytewise one");
    Check(fastState.previousCr == slowState.previousCr &&
              fastState.atLineStart == slowState.atLineStart,
          "the fast scan ends in another state than the bytewise one");
  }
}

}  // namespace
}  // namespace quillop::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillop::fuzz;
  static MemoryFile file;
  const Choices choices(data, size);
  const std::size_t skip = std::min(size, Choices::kSize);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + skip, size - skip);
  file.Hold(bytes);
  const PlainText text(bytes, choices.ends);

  CheckWholeReading(file, choices, text);
  CheckCount(file, choices, text);
  CheckCollect(file, choices, text);
  CheckTaglines(file, choices, text);
  CheckIndex(file, choices, text);
  CheckCalls(file, choices, text);
  CheckScan(bytes, choices, text.ends);
  return 0;
}

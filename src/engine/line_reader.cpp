#include "engine/line_reader.h"

#include <algorithm>
#include <cstring>

namespace quillop {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

}  // namespace

LineReader::LineReader(InputFile& file, std::size_t bufferSize, LineEnds ends)
    : file_(file), ends_(ends), buffer_(std::max<std::size_t>(bufferSize, 1)) {
  if (ends_ == LineEnds::kFile) {
    ends_ = LineEnds::kLf;
    undecided_ = true;
    regular_ = file_.Identity().regular;
  }
}

bool LineReader::ExtendBuffer() {
  // Grows only when full: a stream gives a pipe's worth at a time.
  if (filled_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  const std::size_t got = file_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
  if (got == 0) {
    endOfFile_ = true;
    return false;
  }
  end_ = filled_ += got;
  return true;
}

void LineReader::DecideFromBuffer() {
  for (std::size_t looked = begin_;;) {
    if (const void* stop = std::memchr(buffer_.data() + looked, kCtrlZ, end_ - looked)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
      endOfFile_ = true;
    }
    if (std::memchr(buffer_.data() + looked, kCr, end_ - looked) != nullptr) {
      undecided_ = false;
      ends_ = LineEnds::kCrLf;
      if (bufferOffset_ == 0) return;
      // Lines already handed out were read by LF.
      Resume(LinePosition{});
      throw LineEndsChanged{};
    }
    if (endOfFile_) {
      undecided_ = false;
      return;
    }
    if (regular_) return;
    looked = end_;
    if (!ExtendBuffer()) {
      undecided_ = false;
      return;
    }
  }
}

void LineReader::DecideLineEnds() {
  if (!undecided_) return;
  if (!regular_) {
    Fill();
    return;
  }
  // Looks ahead with a buffer of its own and comes back to where the reader stands.
  const std::uint64_t at = bufferOffset_ + filled_;
  std::vector<char> ahead(buffer_.size());
  bool cr = std::memchr(buffer_.data() + begin_, kCr, end_ - begin_) != nullptr;
  bool end = endOfFile_;
  while (!cr && !end) {
    const std::size_t got = file_.Read(ahead.data(), ahead.size());
    std::size_t n = got;
    if (const void* stop = std::memchr(ahead.data(), kCtrlZ, got)) {
      n = static_cast<std::size_t>(static_cast<const char*>(stop) - ahead.data());
      end = true;
    }
    end = end || got == 0;
    cr = std::memchr(ahead.data(), kCr, n) != nullptr;
  }
  file_.SeekTo(at);
  undecided_ = false;
  if (cr) ends_ = LineEnds::kCrLf;
}

const char* LineReader::FindLineEnd(const char* from, std::size_t n) const {
  if (ends_ == LineEnds::kCrLf) return static_cast<const char*>(std::memchr(from, kCr, n));
  // The CR is looked for only up to the LF, so the rest of the buffer is not scanned again
  // for the byte a file does not use at every line.
  const auto* const lf = static_cast<const char*>(std::memchr(from, kLf, n));
  const std::size_t before = lf == nullptr ? n : static_cast<std::size_t>(lf - from);
  const auto* const cr = static_cast<const char*>(std::memchr(from, kCr, before));
  return cr != nullptr ? cr : lf;
}

bool LineReader::Fill() {
  while (begin_ == end_) {
    if (endOfFile_) return false;
    bufferOffset_ += filled_;
    begin_ = 0;
    end_ = filled_ = file_.Read(buffer_.data(), buffer_.size());
    if (end_ == 0) {
      endOfFile_ = true;
      undecided_ = false;
      return false;
    }
    // Nothing at or behind a Ctrl-Z is ever read.
    if (const void* stop = std::memchr(buffer_.data(), kCtrlZ, end_)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
      endOfFile_ = true;
    }
    if (undecided_) DecideFromBuffer();
  }
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool started = false;
  while (Fill()) {
    if (state_.previousCr) {
      state_.previousCr = false;
      if (buffer_[begin_] == kLf) {
        ++begin_;
        continue;
      }
    }
    const char* from = buffer_.data() + begin_;
    const auto available = end_ - begin_;
    const char* lineEnd = FindLineEnd(from, available);
    if (lineEnd == nullptr) {
      line.append(from, available);
      begin_ = end_;
      started = true;
      state_.atLineStart = false;
      continue;
    }
    line.append(from, static_cast<std::size_t>(lineEnd - from));
    begin_ += static_cast<std::size_t>(lineEnd - from) + 1;
    state_.previousCr = *lineEnd == kCr;
    state_.atLineStart = true;
    return true;
  }
  // The end of the file completes a last line that has characters; it never makes an
  // empty one.
  state_.atLineStart = true;
  return started;
}

std::uint64_t LineReader::SkipNonEmptyLines(std::uint64_t count) {
  return SkipNonEmptyLines(count, nullptr);
}

std::uint64_t LineReader::SkipNonEmptyLines(
    std::uint64_t count, const std::function<void(const LinePosition&)>& atEachRead) {
  std::uint64_t skipped = 0;
  while (skipped < count) {
    const bool fresh = begin_ == end_;
    if (!Fill()) {
      // A last line without a line end counts too.
      if (!state_.atLineStart) {
        state_.atLineStart = true;
        ++skipped;
      }
      break;
    }
    if (fresh && atEachRead) atEachRead(LinePosition{bufferOffset_ + begin_, skipped, state_});
    const LineScanResult scan = ScanNonEmptyLineEnds(buffer_.data() + begin_, end_ - begin_,
                                                     count - skipped, state_, ends_);
    begin_ += scan.consumed;
    skipped += scan.found;
  }
  return skipped;
}

void LineReader::Resume(const LinePosition& position) {
  file_.SeekTo(position.offset);
  bufferOffset_ = position.offset;
  begin_ = end_ = filled_ = 0;
  endOfFile_ = false;
  state_ = position.state;
}

void LineReader::SkipEmptyLines() {
  while (Fill()) {
    const char c = buffer_[begin_];
    if (c == kCr) {
      state_.previousCr = true;
    } else if (c == kLf && (state_.previousCr || ends_ == LineEnds::kLf)) {
      state_.previousCr = false;
    } else {
      return;
    }
    ++begin_;
  }
}

}  // namespace quillop

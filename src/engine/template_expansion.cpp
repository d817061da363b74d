#include "engine/template_expansion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quillop {

namespace {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first '%' in text[from, to), or npos.
std::size_t FindPercent(std::string_view text, std::size_t from, std::size_t to) {
  if (from >= to) return std::string_view::npos;
  const void* hit = std::memchr(text.data() + from, '%', to - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
             : std::string_view::npos;
}

// The line from the last replaced marker on: the tagline, then what was kept behind the
// marker. The kept part views the tagline or a buffer of at most kKeptBehindTag characters,
// so a replacement costs no more than that, however long the line and the tagline are.
class Tail {
 public:
  // behind: what follows the first marker of the line.
  Tail(std::string_view tagline, std::string_view behind, TextEncoding encoding)
      : tagline_(tagline), encoding_(encoding), owned_(Kept(behind)), kept_(owned_) {}
  Tail(const Tail&) = delete;
  Tail& operator=(const Tail&) = delete;

  std::size_t Size() const { return tagline_.size() + kept_.size(); }

  // Position of the first '%' in [from, to), or npos.
  std::size_t FindPercent(std::size_t from, std::size_t to) const {
    const std::size_t split = tagline_.size();
    const std::size_t hit = quillop::FindPercent(tagline_, from, std::min(to, split));
    if (hit != std::string_view::npos || to <= split) return hit;
    const std::size_t keptHit =
        quillop::FindPercent(kept_, std::max(from, split) - split, to - split);
    return keptHit == std::string_view::npos ? keptHit : split + keptHit;
  }

  bool TagAt(std::size_t pos) const {
    if (pos > Size() || Size() - pos < kTagMarker.size()) return false;
    for (std::size_t i = 0; i < kTagMarker.size(); ++i) {
      if (AsciiLower(At(pos + i)) != AsciiLower(kTagMarker[i])) return false;
    }
    return true;
  }

  // The first length characters go to out.
  void AppendHead(std::string& out, std::size_t length) const {
    out.append(tagline_.substr(0, length));
    if (length > tagline_.size()) out.append(kept_.substr(0, length - tagline_.size()));
  }

  // The marker at pos gives way to the tagline: what stands before it goes to out, and at
  // most kKeptBehindTag characters behind it are kept.
  void Replace(std::size_t pos, std::string& out) {
    AppendHead(out, pos);
    const std::size_t behind = pos + kTagMarker.size();
    if (behind >= tagline_.size()) {
      kept_ = kept_.substr(behind - tagline_.size());
      return;
    }
    const std::string_view head = Kept(tagline_.substr(behind));
    const std::size_t headCharacters = CharacterCount(head, encoding_);
    if (headCharacters == kKeptBehindTag || kept_.empty()) {
      kept_ = head;
      return;
    }
    // Kept text that starts in the tagline and runs into the old kept text needs a copy; the
    // old one may live in owned_, so it goes to the other buffer.
    spare_.assign(head);
    spare_.append(kept_.substr(0, PrefixLength(kept_, kKeptBehindTag - headCharacters, encoding_)));
    owned_.swap(spare_);
    kept_ = owned_;
  }

 private:
  // The first kKeptBehindTag characters of text.
  std::string_view Kept(std::string_view text) const {
    return text.substr(0, PrefixLength(text, kKeptBehindTag, encoding_));
  }

  char At(std::size_t pos) const {
    return pos < tagline_.size() ? tagline_[pos] : kept_[pos - tagline_.size()];
  }

  std::string_view tagline_;
  TextEncoding encoding_;
  std::string owned_;
  std::string spare_;
  std::string_view kept_;
};

}  // namespace

bool MarkerAt(std::string_view text, std::size_t pos, std::string_view marker) {
  if (pos > text.size() || text.size() - pos < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    if (AsciiLower(text[pos + i]) != AsciiLower(marker[i])) return false;
  }
  return true;
}

bool HoldsTagMarker(std::string_view line) {
  for (std::size_t p = line.find('%'); p != std::string_view::npos; p = line.find('%', p + 1)) {
    if (MarkerAt(line, p, kTagMarker)) return true;
  }
  return false;
}

void ApplyTagPass(std::string& line, std::string_view tagline, TextEncoding encoding) {
  const std::size_t examined = line.size();
  std::size_t p = 0;
  for (;; ++p) {
    p = FindPercent(line, p, examined);
    if (p == std::string_view::npos) return;
    if (MarkerAt(line, p, kTagMarker)) break;
  }

  // From the first marker on, line holds only what no later replacement can change and the
  // rest stands in tail, so a replacement never moves the whole rest of the line. Position p
  // of the line is line.size() + at.
  Tail tail(tagline, std::string_view(line).substr(p + kTagMarker.size()), encoding);
  line.resize(p);
  std::size_t at = 1;
  for (;;) {
    at = tail.FindPercent(at, std::min(examined - line.size(), tail.Size()));
    if (at == std::string_view::npos) break;
    if (tail.TagAt(at)) {
      tail.Replace(at, line);
      at = 1;
    } else {
      ++at;
    }
  }
  tail.AppendHead(line, tail.Size());
}

void LinePass(std::string_view line, const std::function<void(std::string_view)>& write,
              LineEnds ends) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = FindPercent(line, from, line.size());
    if (p == std::string_view::npos) break;
    if (MarkerAt(line, p, kLineMarker)) {
      write(line.substr(from, p - from));
      write(LineBreak(ends));
      from = p + kLineMarker.size();
    } else {
      // The '%' goes out with the next piece.
      write(line.substr(from, p + 1 - from));
      from = p + 1;
    }
  }
  write(line.substr(from));
}

void AppendLinePass(std::string_view line, std::string& out, LineEnds ends) {
  LinePass(
      line, [&out](std::string_view piece) { out.append(piece); }, ends);
}

}  // namespace quillop

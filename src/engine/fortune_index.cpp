/*
 * Gets a fortune file's cookie count from its index by reading just the header and the last
 * offset, however many cookies there are. Each failed check gives nullopt.
 */
#include "engine/fortune_index.h"

#include <array>

#include "files/io_error.h"

namespace quillop {
namespace {

constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kDelimiterAt = 20;

std::uint32_t BigEndianAt(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Reads exactly size bytes; false at an early end.
bool ReadExactly(InputFile& file, unsigned char* into, std::size_t size) {
  // A read may return fewer bytes than asked for, so the loop goes on until size is reached.
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = file.Read(reinterpret_cast<char*>(into) + got, size - got);
    if (n == 0) return false;
    got += n;
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> FortuneIndexCount(const std::string& path, const FileIdentity& text,
                                              const ReadBounds& bounds) {
  if (!text.regular) return std::nullopt;
  auto index = InputFile::Open(path + ".dat", bounds);
  if (!index) return std::nullopt;
  const FileIdentity identity = index->Identity();
  // Equal times pass; only an index older than its text is stale.
  if (!identity.regular || identity.modifiedNanoseconds < text.modifiedNanoseconds) {
    return std::nullopt;
  }
  try {
    std::array<unsigned char, kHeaderBytes> header{};
    if (!ReadExactly(*index, header.data(), header.size())) return std::nullopt;
    const std::uint32_t version = BigEndianAt(header.data());
    const std::uint32_t count = BigEndianAt(header.data() + 4);
    if ((version != 1 && version != 2) || header[kDelimiterAt] != '%') return std::nullopt;
    // Widened to 64 bits so that a huge count cannot wrap. With count 3 the four offsets start at
    // 24, 28, 32 and 36, so the last is at 36 and the index must be exactly 40 bytes long.
    const std::uint64_t lastOffsetAt = kHeaderBytes + 4 * std::uint64_t{count};
    if (static_cast<std::uint64_t>(identity.size) != lastOffsetAt + 4) return std::nullopt;
    index->SeekTo(lastOffsetAt);
    std::array<unsigned char, 4> last{};
    if (!ReadExactly(*index, last.data(), last.size())) return std::nullopt;
    // Offsets have 32 bits, so a text of 4 GiB or more never matches.
    if (BigEndianAt(last.data()) != static_cast<std::uint64_t>(text.size)) return std::nullopt;
    return std::int64_t{count};
  } catch (const IoError&) {
    // An index that cannot be read is no index: the text is counted instead.
    return std::nullopt;
  }
}

}  // namespace quillop

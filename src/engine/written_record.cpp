#include "engine/written_record.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/pick_order.h"
#include "files/pick_memory_file.h"
#include "files/whole_file.h"

namespace quillop {
namespace {

// The oldest entries go once there are more: a user has a few destinations, not hundreds.
constexpr std::size_t kMostEntries = 256;
// A larger destination is no signature; it is not recorded, so stays foreign.
constexpr std::int64_t kLargestRecorded = std::int64_t{16} << 20;

struct Entry {
  std::string path;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
};

// One line per destination: "<size> <hash> <length of the path> <path>", the path last and
// counted, so that any byte may be in it.
std::string Encode(const std::deque<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    out += std::to_string(e.size) + ' ' + std::to_string(e.hash) + ' ' +
           std::to_string(e.path.size()) + ' ' + e.path + '\n';
  }
  return out;
}

bool ReadNumber(std::string_view& bytes, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (error != std::errc() || end == bytes.data() + bytes.size() || *end != ' ') return false;
  bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()) + 1);
  return true;
}

// Entries up to the first that does not parse: a damaged record forgets the rest, which
// only makes those destinations foreign again.
std::deque<Entry> Decode(std::string_view bytes) {
  std::deque<Entry> entries;
  while (!bytes.empty()) {
    Entry e;
    std::uint64_t length = 0;
    if (!ReadNumber(bytes, e.size) || !ReadNumber(bytes, e.hash) || !ReadNumber(bytes, length)) {
      break;
    }
    if (length >= bytes.size() || bytes[length] != '\n') break;
    e.path = bytes.substr(0, length);
    bytes.remove_prefix(length + 1);
    entries.push_back(std::move(e));
  }
  return entries;
}

// The name the destination resolves to, so that "~/.signature", its full name and a link to
// it share one entry.
std::string KeyOf(const std::string& destination) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(destination, error);
  if (error) return destination;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return (error ? path.lexically_normal() : resolved).string();
}

std::optional<Entry> Lookup(const std::string& recordFile, const std::string& key) {
  const FileBytes record = ReadWholeFile(recordFile);
  if (record.status != FileBytes::Status::kRead) return std::nullopt;
  const std::deque<Entry> entries = Decode(record.bytes);
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    if (e->path == key) return *e;
  }
  return std::nullopt;
}

bool RegularFile(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string WrittenRecordBeside(const std::string& pickMemoryFile) {
  // No pick memory has this name: each ends in ".state".
  return (std::filesystem::path(pickMemoryFile).parent_path() / "written-destinations").string();
}

bool HoldsForeignText(const std::string& destination, const std::string& recordFile) {
  struct stat info {};
  if (!RegularFile(destination, info) || info.st_size == 0) return false;
  const std::optional<Entry> entry = Lookup(recordFile, KeyOf(destination));
  if (!entry || entry->size != static_cast<std::uint64_t>(info.st_size)) return true;
  // Read only when the size is the one recorded, which the program wrote itself.
  const FileBytes text = ReadWholeFile(destination);
  return text.status != FileBytes::Status::kRead || TextHash(text.bytes) != entry->hash;
}

std::optional<IoError> RecordWrittenText(const std::string& destination,
                                         const std::string& recordFile) {
  struct stat info {};
  if (!RegularFile(destination, info) || info.st_size > kLargestRecorded) return std::nullopt;
  const FileBytes text = ReadWholeFile(destination);
  if (text.status != FileBytes::Status::kRead) {
    return MakeIoError("Cannot read", destination, errno);
  }
  Entry entry{KeyOf(destination), text.bytes.size(), TextHash(text.bytes)};
  return ChangeStateFile(recordFile, [&entry](std::optional<std::string> old) {
    std::deque<Entry> entries = old ? Decode(*old) : std::deque<Entry>{};
    std::erase_if(entries, [&entry](const Entry& e) { return e.path == entry.path; });
    entries.push_back(std::move(entry));
    while (entries.size() > kMostEntries) entries.pop_front();
    return Encode(entries);
  });
}

}  // namespace quillop

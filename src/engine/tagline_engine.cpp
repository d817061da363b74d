#include "engine/tagline_engine.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/destination_encoding.h"
#include "engine/html_destination.h"
#include "engine/line_reader.h"
#include "engine/pick_memory_store.h"
#include "engine/pick_order.h"
#include "engine/tagline_collection.h"
#include "engine/tagline_file.h"
#include "engine/template_expansion.h"
#include "engine/written_record.h"
#include "files/collection_files.h"
#include "files/file_rewrite.h"
#include "files/input_file.h"
#include "files/io_error.h"
#include "files/kept_copy.h"

namespace quillop {

namespace {

// The generator draws below a 32-bit bound; a file with more taglines than that is drawn
// from its first 2^32 - 1.
std::uint32_t DrawBound(std::int64_t count) {
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

// Hands each line of file to each, once decided has been told the line ends the file is read
// with; returns them.
LineEnds ForEachLine(InputFile& file, LineEnds ends, const std::function<void(LineEnds)>& decided,
                     const std::function<void(std::string&)>& each) {
  LineReader reader(file, ends);
  // Lines go out as they are read, so none may be read twice.
  reader.DecideLineEnds();
  decided(reader.Ends());
  std::string line;
  while (reader.ReadLine(line)) each(line);
  return reader.Ends();
}

// Reports status and tells the caller that nothing was written.
bool Fail(PickReport& report, const char* status) {
  report.Failed(status);
  return false;
}

// As Fail, for a file whose opening just failed with errno. An empty name is no file.
bool FailToOpen(PickReport& report, const char* status, const std::string& path) {
  const int error = errno;
  if (!path.empty()) report.NotOpened(path, error);
  return Fail(report, status);
}

// A destination that is the tagline file would be rewritten by every pick, losing the taglines.
bool IsTagfile(const std::string& tagfile, const std::optional<FileIdentity>& destination) {
  if (tagfile.empty() || !destination) return false;
  const auto file = InputFile::Open(tagfile);
  return file && file->Identity().SameFileAs(*destination);
}

// html: the tagline goes into an HTML file, as text.
void ExpandTemplate(InputFile& source, LineEnds ends, const std::string& tagline,
                    TaglineOrigin origin, bool html, OutputFile& destination, PickReport& report) {
  report.TemplateStarted();
  DestinationEncoding encoding =
      ChooseDestinationEncoding(ReadTextEncoding(source), tagline, origin);
  // Escaped after the conversion, so that the bytes that go out are the ones escaped.
  if (html) encoding.tagline = HtmlTagline(encoding.tagline);
  const auto write = [&destination](std::string_view piece) { destination.Write(piece); };
  // The destination's lines end as the template's.
  LineEnds lineEnds = LineEnds::kCrLf;
  std::string converted;
  std::int64_t lineNumber = 0;
  bool tagMarker = false;
  ForEachLine(
      source, ends,
      [&](LineEnds decided) {
        lineEnds = decided;
        report.TemplateLineEnds(decided);
      },
      [&](std::string& line) {
        report.TemplateLine(line);
        ++lineNumber;
        tagMarker = tagMarker || HoldsTagMarker(line);
        // Mail programs and readers take only "-- " for the line above a signature.
        if (!html && line == "--") {
          report.TemplateWarned(TemplateWarning::kBareSignatureDash, lineNumber);
        }
        std::string& expanded =
            encoding.templateToUtf8 ? (converted = ToUtf8(line, TextEncoding::kWindows1252)) : line;
        ApplyTagPass(expanded, encoding.tagline, encoding.encoding);
        LinePass(expanded, write, lineEnds);
        destination.Write(LineBreak(lineEnds));
      });
  // A template may mean to leave the tagline out; it is written, and said.
  if (!tagMarker) report.TemplateWarned(TemplateWarning::kNoTagMarker, 0);
}

// A destination holding text the program did not write keeps a copy of it first; without a
// copy it is not replaced. False when the copy could not be made.
bool KeepForeignText(const TaglineFiles& files, PickReport& report) {
  if (files.writtenRecord.empty() || !HoldsForeignText(files.destination, files.writtenRecord)) {
    return true;
  }
  const NewFile copy = KeepOldText(files.destination);
  if (!copy.made) {
    report.NotOpened(copy.path, copy.error);
    report.Failed(kOldTextNotKept);
    return false;
  }
  report.OldTextKept(copy.path);
  return true;
}

// From now on the destination's text is the program's, replaced with no copy.
void RecordWritten(const TaglineFiles& files, PickReport& report) {
  if (files.writtenRecord.empty()) return;
  if (const std::optional<IoError> error =
          RecordWrittenText(files.destination, files.writtenRecord)) {
    report.MemoryNotKept(error->what());
  }
}

// Where the taglines of a pick come from: a plain tagline file through its index, which keeps
// the pick on a large file at about one reading of it; anything else (a folder, fortune
// cookies, limits) through the counted collection.
class TaglineSource {
 public:
  TaglineSource(const TaglineFiles& files, const ReadBounds& bounds)
      : files_(files), bounds_(bounds) {}

  // False when the tagline file or folder did not open (errno tells why).
  bool Count() {
    const CollectionOptions& options = files_.collection;
    if (!options.limits.Any() && options.format != TaglineFormat::kFortune &&
        !IsFolder(files_.tagfile) && LinesByFormat()) {
      index_ = IndexTaglinesIn(files_.tagfile, files_.lineEnds, bounds_);
      return index_.has_value();
    }
    collection_ = CountCollection(files_.tagfile, options, files_.lineEnds, bounds_);
    return collection_->opened;
  }

  // Changes with the collection: its files, their sizes and times, the format and the limits.
  std::uint64_t Stamp() const {
    if (!index_) return collection_->stamp;
    return TextHash(StampOfFile(files_.tagfile, TaglineFormat::kLines, index_->file));
  }

  std::int64_t Fitting() const { return index_ ? index_->count : collection_->fitting; }
  std::int64_t Total() const { return index_ ? index_->count : collection_->total; }

  // The k-th tagline; path is the file it is read from.
  TaglineLookup Read(std::uint64_t k, std::string& path) const {
    if (index_) {
      path = files_.tagfile;
      return ReadTaglineIn(files_.tagfile, k, *index_, bounds_);
    }
    CollectionLookup lookup =
        ReadCollectionTagline(*collection_, k, files_.collection.limits, files_.lineEnds, bounds_);
    path = lookup.path;
    return TaglineLookup{lookup.opened, std::move(lookup.tagline)};
  }

 private:
  // Whether the file reads as lines; a file that does not open is left to the index to report.
  bool LinesByFormat() const {
    if (files_.collection.format == TaglineFormat::kLines) return true;
    auto file = InputFile::Open(files_.tagfile, bounds_);
    return !file || DetectTaglineFormat(*file) == TaglineFormat::kLines;
  }

  const TaglineFiles& files_;
  const ReadBounds& bounds_;
  std::optional<TaglineIndex> index_;
  std::optional<CollectionCount> collection_;
};

// The next tagline of a shuffle or a sequence. Its place is kept in the pick memory, locked
// while the tagline is chosen and read, so that concurrent picks share one round; without a
// memory file each pick starts a round of its own. A memory that cannot be kept is told, and
// the pick goes on.
TaglineLookup ReadInOrder(const TaglineFiles& files, const TaglineSource& source, std::string& path,
                          PickReport& report) {
  std::mt19937_64 generator{std::random_device{}()};
  const auto draw = [&generator](std::uint64_t bound) {
    return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(generator);
  };
  const auto textHashOf = [&source](std::uint64_t k) {
    std::string ignored;
    const TaglineLookup lookup = source.Read(k, ignored);
    return lookup.tagline ? TextHash(*lookup.tagline) : 0;
  };
  TaglineLookup lookup;
  const auto next = [&](PickMemory& memory) {
    const std::uint64_t k =
        NextPick(files.collection.order, memory, source.Stamp(),
                 static_cast<std::uint64_t>(source.Fitting()), draw, textHashOf);
    lookup = source.Read(k, path);
    if (lookup.tagline) memory.lastText = TextHash(*lookup.tagline);
  };
  if (files.pickMemory.empty()) {
    PickMemory fresh;
    next(fresh);
  } else if (const std::optional<IoError> error = WithPickMemory(files.pickMemory, next)) {
    report.MemoryNotKept(error->what());
  }
  return lookup;
}

// The tagline picked, or nothing when the pick ends before writing (outcome tells why).
std::optional<std::string> ChooseTagline(const TaglineFiles& files, const Clock& clock,
                                         const ReadBounds& bounds, PickReport& report,
                                         PickOutcome& outcome) {
  outcome = PickOutcome::kFailed;
  const std::string& tagfile = files.tagfile;
  TaglineSource source(files, bounds);
  if (!source.Count()) {
    FailToOpen(report, kTaglinesNotOpened, tagfile);
    return std::nullopt;
  }
  if (files.collection.limits.Any()) report.CountedAll(source.Total());
  report.Counted(source.Fitting());
  if (source.Fitting() == 0) {
    outcome = PickOutcome::kNoTaglines;
    return std::nullopt;
  }

  std::string path;
  TaglineLookup lookup;
  if (files.collection.order == PickOrder::kRandom) {
    // Seeded anew at every pick, from the time of day alone.
    PickRandom random(clock.MillisecondsOfDay());
    lookup = source.Read(std::uint64_t{random.Draw(DrawBound(source.Fitting()))} + 1, path);
  } else {
    lookup = ReadInOrder(files, source, path, report);
  }
  if (!lookup.opened) {
    FailToOpen(report, kTaglinesNotOpened, path);
  } else if (!lookup.tagline) {
    // Another program shortened the file since it was counted.
    report.Failed(kTaglinesChanged);
  } else {
    outcome = PickOutcome::kWritten;
  }
  return std::move(lookup.tagline);
}

}  // namespace

PickOutcome TaglineEngine::PickTagline(const TaglineFiles& files, PickReport& report,
                                       OutputFile* stream) const {
  PickOutcome outcome;
  const std::optional<std::string> tagline = ChooseTagline(files, clock_, bounds_, report, outcome);
  if (outcome != PickOutcome::kWritten) return outcome;
  return WriteDestination(files, *tagline, report, stream, TaglineOrigin::kFile)
             ? PickOutcome::kWritten
             : PickOutcome::kFailed;
}

bool TaglineEngine::WriteDestination(const TaglineFiles& files, const std::string& tagline,
                                     PickReport& report, OutputFile* stream,
                                     TaglineOrigin origin) const {
  // Nothing is written to the destination until the whole expanded template is ready: a
  // missing template, a read error or a full disk leave the destination as it was.
  std::optional<FileRewrite> rewrite;
  std::optional<FileIdentity> destination;
  if (stream) {
    destination = stream->Identity();
  } else {
    // An empty name denotes no file: it is reported as the file that did not open.
    if (files.destination.empty()) return Fail(report, kDestinationNotCreated);
    if (files.source.empty()) return Fail(report, kSourceNotOpened);
    rewrite = FileRewrite::Open(files.destination);
    if (!rewrite) return FailToOpen(report, kDestinationNotCreated, files.destination);
    destination = rewrite->Existing();
    if (IsTagfile(files.tagfile, destination)) return Fail(report, kDestinationIsTagfile);
  }
  {
    auto source = InputFile::Open(files.source, bounds_);
    if (!source) return FailToOpen(report, kSourceNotOpened, files.source);
    // A destination that is the template would be read while it is written.
    if (destination && source->Identity().SameFileAs(*destination)) {
      return Fail(report, kSameSourceAndDestination);
    }
    OutputFile& out = stream ? *stream : rewrite->Out();
    // A stream has no file name to tell its kind by; it gets the tagline as it is.
    const bool html = !stream && IsHtmlDestination(files.destination);
    ExpandTemplate(*source, files.lineEnds, tagline, origin, html, out, report);
    if (rewrite) {
      if (!KeepForeignText(files, report)) return false;
      rewrite->Commit();
    } else {
      stream->Flush();
    }
  }
  if (rewrite) RecordWritten(files, report);
  report.Written(tagline);
  return true;
}

bool ReadTemplateLines(const std::string& source,
                       const std::function<void(const std::string&)>& line,
                       const ReadBounds& bounds, LineEnds* ends) {
  auto file = InputFile::Open(source, bounds);
  if (!file) return false;
  const LineEnds readWith = ForEachLine(
      *file, LineEnds::kFile, [](LineEnds) {}, [&line](std::string& text) { line(text); });
  if (ends) *ends = readWith;
  return true;
}

}  // namespace quillop

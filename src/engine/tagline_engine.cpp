#include "engine/tagline_engine.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/destination_writer.h"
#include "engine/input_file.h"
#include "engine/line_reader.h"
#include "engine/tagline_file.h"
#include "engine/template_expansion.h"
#include "engine/text_file.h"

namespace quillop {

namespace {

std::string CountLabel(std::int64_t count) { return kTotalTaglines + std::to_string(count); }

// The generator draws below a 32-bit bound; a file with more taglines than that is drawn
// from its first 2^32 - 1.
std::uint32_t DrawBound(std::int64_t count) {
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

TaglineEngine::TaglineEngine(ProgramSettings& settings, MainWindowOutputs& outputs,
                             const Clock& clock)
    : settings_(settings), outputs_(outputs), clock_(clock) {}

void TaglineEngine::ReportStatus(const std::string& text) {
  lastReport_ = text;
  outputs_.ClearLastResultMemo();
  outputs_.SetLastTagline(text);
  outputs_.SetLastResultMemoText(text);
  outputs_.SetTrayToolTip(text);
}

bool TaglineEngine::Fail(const std::string& text) {
  ReportStatus(text);
  return false;
}

bool TaglineEngine::RefillTaglineList(std::size_t& listed) {
  outputs_.ClearTaglineList();
  outputs_.SetTaglineListHint("");
  auto file = InputFile::Open(settings_.Tagfile);
  if (!file) return Fail(kTaglinesNotOpened);
  LineReader reader(*file);
  std::vector<std::string> entries;
  try {
    CollectTaglines(reader, kTaglineListCap, entries);
  } catch (const IoError&) {
    // The list keeps what was read before the error.
    outputs_.AddTaglines(std::move(entries));
    throw;
  }
  listed = entries.size();
  outputs_.AddTaglines(std::move(entries));
  return true;
}

void TaglineEngine::ReadTaglines() {
  if (settings_.Tagfile.empty()) return;
  std::size_t listed = 0;
  if (!RefillTaglineList(listed)) return;
  outputs_.SetWarning32000Visible(listed == kTaglineListCap);
  outputs_.SetNumberOfTagsLabel(CountLabel(static_cast<std::int64_t>(listed)));
}

void TaglineEngine::ReloadTaglineList() {
  if (settings_.Tagfile.empty()) return;
  outputs_.ShowMainWindow();
  std::size_t listed = 0;
  RefillTaglineList(listed);
}

void TaglineEngine::CheckNumberOfTags() {
  const std::optional<std::int64_t> count = CountTaglinesIn(settings_.Tagfile);
  if (!count) {
    ReportStatus(kTaglinesNotOpened);
    return;
  }
  outputs_.SetNumberOfTagsLabel(*count == 0 ? std::string() : CountLabel(*count));
}

PickOutcome TaglineEngine::ChooseRandomTagline() {
  const std::optional<TaglineIndex> index = IndexTaglinesIn(settings_.Tagfile);
  if (!index) {
    ReportStatus(kTaglinesNotOpened);
    return PickOutcome::kFailed;
  }
  if (index->count == 0) {
    outputs_.SetNumberOfTagsLabel("");
    return PickOutcome::kNoTaglines;
  }
  outputs_.SetNumberOfTagsLabel(CountLabel(index->count));

  // Seeded anew at every pick, from the time of day alone.
  PickRandom random(clock_.MillisecondsOfDay());
  const std::uint64_t k = std::uint64_t{random.Draw(DrawBound(index->count))} + 1;

  TaglineLookup lookup = ReadTaglineIn(settings_.Tagfile, k, *index);
  if (!lookup.opened) {
    ReportStatus(kTaglinesNotOpened);
    return PickOutcome::kFailed;
  }
  if (!lookup.tagline) {
    // Another program shortened the file since it was counted.
    ReportStatus(kTaglinesChanged);
    return PickOutcome::kFailed;
  }
  lastPicked_ = std::move(*lookup.tagline);
  return PickOutcome::kWritten;
}

PickOutcome TaglineEngine::PickTagline() {
  const PickOutcome chosen = ChooseRandomTagline();
  if (chosen != PickOutcome::kWritten) return chosen;
  return WriteDestination(lastPicked_) ? PickOutcome::kWritten : PickOutcome::kFailed;
}

PickOutcome TaglineEngine::PickTaglineInto(OutputFile& destination) {
  const PickOutcome chosen = ChooseRandomTagline();
  if (chosen != PickOutcome::kWritten) return chosen;
  return WriteDestinationInto(lastPicked_, destination) ? PickOutcome::kWritten
                                                        : PickOutcome::kFailed;
}

void TaglineEngine::ListBoxManualDblClick() {
  if (outputs_.TaglineListCount() == 0) {
    outputs_.Beep();
    outputs_.InformationBox(kNoTaglinesAvailable);
    return;
  }
  const int selected = outputs_.TaglineListSelection();
  if (selected < 0) {
    outputs_.Beep();
    outputs_.InformationBox(kNoTaglineSelected);
    return;
  }
  WriteDestination(outputs_.TaglineListEntry(selected));
}

bool TaglineEngine::WriteDestination(const std::string& tagline) {
  // An empty name denotes no file: it is reported as the file that did not open, and
  // nothing is created or emptied.
  if (settings_.Destination.empty()) return Fail(kDestinationNotCreated);
  if (settings_.Source.empty()) return Fail(kSourceNotOpened);
  auto destination = OutputFile::OpenKeeping(settings_.Destination);
  if (!destination) return Fail(kDestinationNotCreated);
  if (!CheckNotTagfile(*destination)) return false;
  {
    auto source = InputFile::Open(settings_.Source);
    if (!source) {
      destination->Truncate();
      destination->Close();
      return Fail(kSourceNotOpened);
    }
    // Emptying the destination would destroy the template it is about to be read from.
    if (!CheckDistinct(*source, *destination)) return false;
    DestinationWriter writer(*destination);
    try {
      ExpandTemplate(*source, tagline, writer.Out());
    } catch (const IoError&) {
      // A read error on the source: the destination keeps what was expanded until then.
      // After a write error nothing more goes out, and a replaced destination stays as it was.
      writer.KeepWhatWasWritten();
      throw;
    }
    writer.Finish();
  }
  if (outputs_.ShowsLastResultMemo()) {
    outputs_.SetLastResultMemoText(LoadTextNormalized(settings_.Destination));
  }
  ShowPicked(tagline);
  return true;
}

bool TaglineEngine::WriteDestinationInto(const std::string& tagline, OutputFile& destination) {
  auto source = InputFile::Open(settings_.Source);
  if (!source) return Fail(kSourceNotOpened);
  if (!CheckDistinct(*source, destination)) return false;
  ExpandTemplate(*source, tagline, destination);
  destination.Flush();
  ShowPicked(tagline);
  return true;
}

bool TaglineEngine::CheckDistinct(const InputFile& source, const OutputFile& destination) {
  if (!source.Identity().SameFileAs(destination.Identity())) return true;
  return Fail(kSameSourceAndDestination);
}

// A destination that is the tagline file would be emptied by every pick, losing the taglines.
bool TaglineEngine::CheckNotTagfile(const OutputFile& destination) {
  if (settings_.Tagfile.empty()) return true;
  const auto tagfile = InputFile::Open(settings_.Tagfile);
  if (!tagfile || !tagfile->Identity().SameFileAs(destination.Identity())) return true;
  return Fail(kDestinationIsTagfile);
}

void TaglineEngine::ExpandTemplate(InputFile& source, const std::string& tagline,
                                   OutputFile& destination) {
  outputs_.ClearLastResultMemo();
  outputs_.ClearSourceMemo();
  LineReader reader(source);
  std::string line;
  const auto write = [&destination](std::string_view piece) { destination.Write(piece); };
  while (reader.ReadLine(line)) {
    outputs_.AddSourceMemoLine(line);
    ApplyTagPass(line, tagline);
    LinePass(line, write);
    destination.Write("\r\n");
  }
}

void TaglineEngine::ShowPicked(const std::string& tagline) {
  outputs_.SetTrayToolTip(tagline);
  outputs_.SetLastTagline(tagline);
}

void TaglineEngine::ReadSourcefile() {
  outputs_.ClearSourceMemo();
  auto file = InputFile::Open(settings_.Source);
  if (!file) return;
  LineReader reader(*file);
  std::string line;
  while (reader.ReadLine(line)) outputs_.AddSourceMemoLine(line);
}

}  // namespace quillop

#include "cli/pick_command.h"

#include <cerrno>
#include <string>

#include "cli/command_report.h"
#include "engine/tagline_collection.h"
#include "engine/tagline_engine.h"
#include "files/io_error.h"
#include "settings/collection_settings.h"
#include "settings/program_settings.h"
#include "settings/settings_place.h"

namespace quillop::cli {

namespace {

// A settings file that is no regular file (a FIFO, a device) is not read; unlike a missing
// one, it is hardly what the user meant, so say why its names are missing.
void Load(ProgramSettings& settings, const std::string& file, OutputFile& err) {
  if (LoadSettings(settings, file) != SettingsFileState::kNotRegular) return;
  err.Write("quillop-pick: " + file + ": not a regular file; no settings read from it\n");
  err.Flush();
}

// The names from --settings or from quillop.ini beside the program, then the options.
ProgramSettings ResolveNames(const PickOptions& options, OutputFile& err) {
  ProgramSettings settings;
  if (!options.settingsFile && !options.tagfile && !options.source && !options.destination) {
    Load(settings, SettingsFileName(), err);
    return settings;
  }
  if (options.settingsFile) Load(settings, *options.settingsFile, err);
  if (options.tagfile) settings.Tagfile = *options.tagfile;
  if (options.source) settings.Source = *options.source;
  if (options.destination) settings.Destination = *options.destination;
  return settings;
}

bool NamesDefined(const ProgramSettings& settings, PickMode mode) {
  if (mode == PickMode::kCount || mode == PickMode::kList) return !settings.Tagfile.empty();
  const bool writing = !settings.Source.empty() && !settings.Destination.empty();
  return mode == PickMode::kGiven ? writing : writing && !settings.Tagfile.empty();
}

int Failed(OutputFile& err, const std::string& message) {
  err.Write(message);
  err.Write("\n");
  err.Flush();
  return kExitFailed;
}

// The file and the system's reason, GNU style, then the fixed status that scripts may look for.
int FailedToOpen(OutputFile& err, const std::string& fileError, const std::string& status) {
  err.Write("quillop-pick: " + fileError + "\n");
  return Failed(err, status);
}

CollectionOptions Collection(const PickOptions& options, const ProgramSettings& settings) {
  return WithGivenCollectionOptions(options, CollectionOptionsOf(settings));
}

// The count; with limits, those within them "of" the whole collection's.
int Count(const ProgramSettings& settings, const PickOptions& options, OutputFile& out,
          OutputFile& err) {
  const CollectionOptions collection = Collection(options, settings);
  const CollectionCount count = CountCollection(settings.Tagfile, collection, options.lineEnds);
  if (!count.opened) {
    return FailedToOpen(err, FileErrorText(settings.Tagfile, errno), kTaglinesNotOpened);
  }
  std::string text = std::to_string(count.fitting);
  if (collection.limits.Any()) text += " of " + std::to_string(count.total);
  out.Write(text + "\n");
  return kExitDone;
}

int List(const ProgramSettings& settings, const PickOptions& options, OutputFile& out,
         OutputFile& err) {
  const CollectionList list = ReadCollectionList(settings.Tagfile, Collection(options, settings),
                                                 kTaglineListCap, options.lineEnds);
  if (!list.opened) {
    return FailedToOpen(err, FileErrorText(settings.Tagfile, errno), kTaglinesNotOpened);
  }
  // A read error prints no list at all, only the error.
  if (list.error) throw *list.error;
  const std::string_view separator = options.nullSeparated ? std::string_view("\0", 1) : "\n";
  for (const std::string& entry : list.entries) {
    out.Write(entry);
    out.Write(separator);
  }
  return kExitDone;
}

int Pick(const PickOptions& options, const ProgramSettings& settings, OutputFile& out,
         OutputFile& err) {
  TaglineFiles files;
  files.tagfile = settings.Tagfile;
  files.source = settings.Source;
  files.destination = settings.Destination;
  files.lineEnds = options.lineEnds;
  files.collection = Collection(options, settings);
  // Shared with the desktop program and every other pick of the same settings file.
  if (files.collection.order != PickOrder::kRandom) {
    files.pickMemory =
        PickMemoryFileName(options.settingsFile ? *options.settingsFile : SettingsFileName());
  }
  const SystemClock clock;
  const TaglineEngine engine(clock);
  CommandReport report;
  OutputFile* stream = settings.Destination == "-" ? &out : nullptr;
  PickOutcome outcome;
  if (options.mode == PickMode::kGiven) {
    const bool written =
        engine.WriteDestination(files, options.tagline, report, stream, TaglineOrigin::kGiven);
    outcome = written ? PickOutcome::kWritten : PickOutcome::kFailed;
  } else {
    outcome = engine.PickTagline(files, report, stream);
  }
  if (!report.memoryNotKept.empty()) {
    err.Write("quillop-pick: " + report.memoryNotKept + "\n");
    err.Flush();
  }
  switch (outcome) {
    case PickOutcome::kNoTaglines:
      if (report.total > 0) return Failed(err, NoTaglineWithinLimits(files.collection.limits));
      return Failed(err, kNoTaglineInFile);
    case PickOutcome::kFailed:
      if (!report.notOpened.empty()) return FailedToOpen(err, report.notOpened, report.status);
      return Failed(err, report.status);
    case PickOutcome::kWritten:
      break;
  }
  if (options.mode == PickMode::kRandom && !stream) {
    out.Write(report.written);
    out.Write("\n");
  }
  return kExitDone;
}

}  // namespace

int RunPick(const PickOptions& options, OutputFile& out, OutputFile& err) {
  try {
    ProgramSettings settings = ResolveNames(options, err);
    if (!NamesDefined(settings, options.mode)) return Failed(err, kFilesNotDefined);
    int status = kExitDone;
    switch (options.mode) {
      case PickMode::kCount:
        status = Count(settings, options, out, err);
        break;
      case PickMode::kList:
        status = List(settings, options, out, err);
        break;
      case PickMode::kRandom:
      case PickMode::kGiven:
        status = Pick(options, settings, out, err);
        break;
    }
    out.Flush();
    return status;
  } catch (const std::exception& error) {
    // An I/O error, or one of the system (the program's own path, memory): exit status 1.
    return Failed(err, std::string(error.what()) + ".");
  }
}

}  // namespace quillop::cli

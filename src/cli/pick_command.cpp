#include "cli/pick_command.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>
#include <string>

#include "cli/command_report.h"
#include "engine/tagline_collection.h"
#include "engine/tagline_engine.h"
#include "engine/written_record.h"
#include "files/io_error.h"
#include "files/unique_fd.h"
#include "settings/collection_settings.h"
#include "settings/program_settings.h"
#include "settings/settings_place.h"

namespace quillop::cli {

namespace {

// The file names given, a leading "~" expanded as a shell would ("--settings=~/x.ini" reaches
// the program unexpanded). "-" stays standard output.
PickOptions WithHomeExpanded(PickOptions options) {
  for (std::optional<std::string>* name :
       {&options.settingsFile, &options.tagfile, &options.source, &options.destination}) {
    if (*name) **name = ExpandHome(**name);
  }
  return options;
}

// Why the settings file could not be read, as the system tells it.
int ReadError(const std::string& file) {
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return fd.valid() ? EIO : errno;
}

// Loads the settings file. One that is no regular file (a FIFO, a device) is hardly what the
// user meant, so say at once why its names are missing. One that cannot be read gives
// "<file>: <reason>", told only when names are missing: named just for its pick memory, it
// need not exist.
std::string Load(ProgramSettings& settings, const std::string& file, OutputFile& err) {
  const SettingsFileState state = LoadSettings(settings, file);
  if (state == SettingsFileState::kRead) return {};
  if (state == SettingsFileState::kNotRegular) {
    err.Write("quillop-pick: " + file + ": not a regular file; no settings read from it\n");
    err.Flush();
    return {};
  }
  return FileErrorText(file, state == SettingsFileState::kMissing ? ENOENT : ReadError(file));
}

// Where the names come from: the settings file (if any) and why it could not be read.
struct NamesFrom {
  std::optional<std::string> settingsFile;
  std::string unreadable;
};

// The names from --settings or from quillop.ini beside the program, then the options.
ProgramSettings ResolveNames(const PickOptions& options, NamesFrom& from, OutputFile& err) {
  ProgramSettings settings;
  if (!options.settingsFile && !options.tagfile && !options.source && !options.destination) {
    from.settingsFile = SettingsFileName();
  } else {
    from.settingsFile = options.settingsFile;
  }
  if (from.settingsFile) from.unreadable = Load(settings, *from.settingsFile, err);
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

// Before the fixed message: the settings file that could not be read, each missing name, and
// where it is set.
void TellMissingNames(const ProgramSettings& settings, PickMode mode, const NamesFrom& from,
                      OutputFile& err) {
  if (!from.unreadable.empty()) err.Write("quillop-pick: " + from.unreadable + "\n");
  const std::optional<std::string>& settingsFile = from.settingsFile;
  const bool writing = mode != PickMode::kCount && mode != PickMode::kList;
  const struct {
    bool missing;
    const char* what;
    const char* key;
    const char* option;
  } names[] = {
      {mode != PickMode::kGiven && settings.Tagfile.empty(), "tagline file", "Tagfile",
       "--tagfile"},
      {writing && settings.Source.empty(), "source file", "Source", "--source"},
      {writing && settings.Destination.empty(), "destination file", "Destination", "--destination"},
  };
  for (const auto& name : names) {
    if (!name.missing) continue;
    std::string where = "give ";
    if (settingsFile) {
      where = "set " + std::string(name.key) + " in the [Options] section of " + *settingsFile +
              ", or give ";
    }
    err.Write("quillop-pick: no " + std::string(name.what) + ": " + where + name.option + "\n");
  }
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

std::string WarningText(TemplateWarning warning, std::int64_t line) {
  switch (warning) {
    case TemplateWarning::kNoTagMarker:
      return "no %TAG% in it; the signature gets no tagline";
    case TemplateWarning::kBareSignatureDash:
      break;
  }
  return "line " + std::to_string(line) +
         " is \"--\" with no space after it; mail programs recognise only \"-- \" as the "
         "signature separator";
}

// What the pick did besides its outcome, as it happened: the template's warnings, the copy of
// the destination's old text, a memory not kept.
void TellPickNotes(const CommandReport& report, const TaglineFiles& files, OutputFile& err) {
  for (const auto& [warning, line] : report.warnings) {
    err.Write("quillop-pick: " + files.source + ": warning: " + WarningText(warning, line) + "\n");
  }
  if (!report.keptCopy.empty()) {
    err.Write("quillop-pick: " + files.destination +
              ": not written by quillop before; its old text is kept in " + report.keptCopy + "\n");
  }
  if (!report.memoryNotKept.empty()) err.Write("quillop-pick: " + report.memoryNotKept + "\n");
  err.Flush();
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
  const std::string pickMemory =
      PickMemoryFileName(options.settingsFile ? *options.settingsFile : SettingsFileName());
  if (files.collection.order != PickOrder::kRandom) files.pickMemory = pickMemory;
  files.writtenRecord =
      WrittenRecordFileName(options.settingsFile ? *options.settingsFile : SettingsFileName());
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
  TellPickNotes(report, files, err);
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

int RunPick(const PickOptions& given, OutputFile& out, OutputFile& err) {
  try {
    const PickOptions options = WithHomeExpanded(given);
    NamesFrom from;
    ProgramSettings settings = ResolveNames(options, from, err);
    if (!NamesDefined(settings, options.mode)) {
      TellMissingNames(settings, options.mode, from, err);
      return Failed(err, kFilesNotDefined);
    }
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

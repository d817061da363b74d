#include "cli/pick_command.h"

#include <string>
#include <vector>

#include "engine/input_file.h"
#include "engine/line_reader.h"
#include "engine/silent_outputs.h"
#include "engine/tagline_engine.h"
#include "engine/tagline_file.h"
#include "settings/profile_file.h"
#include "settings/program_settings.h"

namespace quillop::cli {

namespace {

// The names from --settings or from quillop.ini beside the program, then the options.
ProgramSettings ResolveNames(const PickOptions& options) {
  ProgramSettings settings;
  if (!options.settingsFile && !options.tagfile && !options.source && !options.destination) {
    LoadSettings(settings, ProgramFileName());
    return settings;
  }
  if (options.settingsFile) ReadOptions(ProfileFile(*options.settingsFile), settings);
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

int Count(const ProgramSettings& settings, OutputFile& out, OutputFile& err) {
  const std::optional<std::int64_t> count = CountTaglinesIn(settings.Tagfile);
  if (!count) return Failed(err, kTaglinesNotOpened);
  out.Write(std::to_string(*count) + "\n");
  return kExitDone;
}

int List(const ProgramSettings& settings, bool nullSeparated, OutputFile& out, OutputFile& err) {
  auto file = InputFile::Open(settings.Tagfile);
  if (!file) return Failed(err, kTaglinesNotOpened);
  LineReader reader(*file);
  std::vector<std::string> entries;
  CollectTaglines(reader, kTaglineListCap, entries);
  const std::string_view separator = nullSeparated ? std::string_view("\0", 1) : "\n";
  for (const std::string& entry : entries) {
    out.Write(entry);
    out.Write(separator);
  }
  return kExitDone;
}

int Pick(const PickOptions& options, ProgramSettings& settings, OutputFile& out, OutputFile& err) {
  // Nothing is shown while the engine runs; the command prints its report or the tagline.
  SilentOutputs outputs;
  const SystemClock clock;
  TaglineEngine engine(settings, outputs, clock);
  const bool toOut = settings.Destination == "-";
  PickOutcome outcome;
  if (options.mode == PickMode::kGiven) {
    const bool written = toOut ? engine.WriteDestinationInto(options.tagline, out)
                               : engine.WriteDestination(options.tagline);
    outcome = written ? PickOutcome::kWritten : PickOutcome::kFailed;
  } else {
    outcome = toOut ? engine.PickTaglineInto(out) : engine.PickTagline();
  }
  switch (outcome) {
    case PickOutcome::kNoTaglines:
      return Failed(err, kNoTaglineInFile);
    case PickOutcome::kFailed:
      return Failed(err, engine.LastReport());
    case PickOutcome::kWritten:
      break;
  }
  if (options.mode == PickMode::kRandom && !toOut) {
    out.Write(engine.LastPicked());
    out.Write("\n");
  }
  return kExitDone;
}

}  // namespace

int RunPick(const PickOptions& options, OutputFile& out, OutputFile& err) {
  try {
    ProgramSettings settings = ResolveNames(options);
    if (!NamesDefined(settings, options.mode)) return Failed(err, kFilesNotDefined);
    int status = kExitDone;
    switch (options.mode) {
      case PickMode::kCount:
        status = Count(settings, out, err);
        break;
      case PickMode::kList:
        status = List(settings, options.nullSeparated, out, err);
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

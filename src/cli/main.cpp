// quillop-pick: one pick of the tagline engine from the command line.

#include <unistd.h>

#include "cli/pick_command.h"
#include "cli/pick_options.h"
#include "files/io_error.h"
#include "version/version_text.h"

int main(int argc, char** argv) {
  using namespace quillop;
  using namespace quillop::cli;
  OutputFile out = OutputFile::ForDescriptor(STDOUT_FILENO, "standard output");
  OutputFile err = OutputFile::ForDescriptor(STDERR_FILENO, "standard error");
  try {
    const ParsedOptions parsed = ParsePickOptions(argc, argv);
    if (!parsed.options) {
      err.Write("quillop-pick: " + parsed.error + "\n" + kPickUsage +
                "Try 'quillop-pick --help' for more information.\n");
      err.Flush();
      return kExitUsage;
    }
    if (parsed.options->help || parsed.options->version) {
      // This program links no QScintilla: it is distributed under the sources' MIT licence.
      out.Write(parsed.options->help ? std::string(kPickHelp)
                                     : VersionText("quillop-pick", ProgramLicence::kMit));
      out.Flush();
      return kExitDone;
    }
    return RunPick(*parsed.options, out, err);
  } catch (const IoError&) {
    // Standard output or standard error itself failed; nothing is left to tell it on.
    return kExitFailed;
  }
}

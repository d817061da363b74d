// One write through a write path of the program, for the fault table to interrupt:
//   quillop_write_driver text|lines|settings <file> <file with the new content>
// text: the tagline editor's save; lines: the Source tab's save (the content split at
// CR LF); settings: the settings save, with the content as the destination's name.
// Exit status 0 when written, 1 when the write failed.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/text_file.h"
#include "files/whole_file.h"
#include "settings/program_settings.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string kind = argv[1];
  const std::string path = argv[2];
  const quillop::FileBytes content = quillop::ReadWholeFile(argv[3]);
  if (content.status != quillop::FileBytes::Status::kRead) return 2;
  try {
    if (kind == "text") {
      quillop::SaveTextExact(path, content.bytes);
    } else if (kind == "lines") {
      std::vector<std::string> lines;
      std::size_t from = 0;
      for (std::size_t at; (at = content.bytes.find("\r\n", from)) != std::string::npos;) {
        lines.push_back(content.bytes.substr(from, at - from));
        from = at + 2;
      }
      if (!quillop::SaveLines(path, lines)) return 1;
    } else if (kind == "settings") {
      quillop::ProgramSettings settings;
      quillop::LoadSettings(settings, path);
      settings.Destination = content.bytes;
      quillop::SaveSettings(settings, 10, 20);
    } else {
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

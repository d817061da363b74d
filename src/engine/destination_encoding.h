#pragma once
// The destination holds one encoding, never a mix: UTF-8, with the text of Windows-1252 files
// converted; a Windows-1252 template with a tagline that fits Windows-1252 keeps its bytes, so
// the files of a Windows user stay as they are.

#include <string>
#include <string_view>

#include "engine/text_encoding.h"
#include "files/input_file.h"

namespace quillop {

enum class TaglineOrigin {
  kFile,   // a line of the tagline file, in that line's encoding
  kGiven,  // the user's own text: written as given, the template following it where it can
};

struct DestinationEncoding {
  TextEncoding encoding = TextEncoding::kUtf8;  // what the destination is written in
  bool templateToUtf8 = false;                  // the template's lines are converted
  std::string tagline;                          // the tagline as written
};

DestinationEncoding ChooseDestinationEncoding(TextEncoding templateEncoding,
                                              std::string_view tagline, TaglineOrigin origin);

// The encoding of the file's text, read up to its first Ctrl-Z or its end; reading then
// starts again at the beginning (InputFile::ReadAhead). Throws IoError.
TextEncoding ReadTextEncoding(InputFile& file);

}  // namespace quillop

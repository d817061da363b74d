// The destination's Select: a file holding the user's own text (a signature written by hand)
// is never replaced unasked. The user makes its text the template, has it replaced with a copy
// kept, or chooses another file.

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "engine/written_record.h"
#include "files/io_error.h"
#include "files/kept_copy.h"
#include "files/private_folder.h"
#include "files/unique_fd.h"
#include "files/whole_file.h"
#include "platform/qt/text_codec.h"
#include "settings/program_settings.h"
#include "shell/main_window.h"

namespace quillop {
namespace {

QString Shown(const std::string& name) { return platform::DecodeBytes(name); }

// The line end the text uses first; LF for text without one.
std::string_view FirstLineEnd(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return "\n";
  return text.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

// The user's text, then the tagline on a line of its own below it.
std::string TemplateOf(const std::string& text) {
  const std::string_view end = FirstLineEnd(text);
  std::string made = text;
  if (!made.empty() && !made.ends_with('\n') && !made.ends_with('\r')) made += end;
  made += "%TAG%";
  made += end;
  return made;
}

// "<name>-template.txt" beside the settings file, the name without its leading dots
// (".signature" gives "signature-template.txt"), numbered when taken.
std::string TemplateName(const std::string& settingsFile, const std::string& destination, int n) {
  std::string base = NamePart(destination);
  base.erase(0, base.find_first_not_of('.'));
  if (base.empty()) base = "signature";
  const std::string number = n == 0 ? std::string() : "-" + std::to_string(n + 1);
  return FolderPart(settingsFile) + "/" + base + "-template" + number + ".txt";
}

}  // namespace

std::string MainWindow::WrittenRecord() const {
  if (!writtenRecordFile_.empty()) return writtenRecordFile_;
  return pickMemoryFile_.empty() ? std::string() : WrittenRecordBeside(pickMemoryFile_);
}

MainWindow::DestinationStep MainWindow::SettleUserText(const std::string& chosen,
                                                       std::optional<std::string>& madeTemplate,
                                                       std::string& note) {
  const std::string record = WrittenRecord();
  if (record.empty() || !HoldsForeignText(chosen, record)) return DestinationStep::kTake;
  const QString question =
      tr("%1 holds text that Quillop did not write.\n\n"
         "Use as template: its text becomes a new template, with the tagline below it.\n"
         "Replace: every pick replaces it; a copy of its text is kept beside it.")
          .arg(Shown(chosen));
  // While the question is open a pick waits, as during a read: the timer could otherwise
  // replace the very file asked about before the answer.
  platform::ForeignFileAnswer answer = platform::ForeignFileAnswer::kCancel;
  Reading([&] { answer = platform_.boxes.ForeignFileBox(question); });
  switch (answer) {
    case platform::ForeignFileAnswer::kUseAsTemplate: {
      if (!OfferToSaveSource(settings_.Source)) return DestinationStep::kKeepOld;
      const FileBytes text = ReadWholeFile(chosen);
      if (text.status != FileBytes::Status::kRead) {
        ReportStatus(kOldTextNotKept, FileErrorText(chosen, errno));
        return DestinationStep::kKeepOld;
      }
      struct stat info {};
      const mode_t mode = ::stat(chosen.c_str(), &info) == 0 ? info.st_mode & 07777 : 0600;
      const std::string bytes = TemplateOf(text.bytes);
      // Beside the settings file, whose folder a first start may not have made yet.
      MakePrivateFolders(FolderPart(settings_.IniFileName));
      const NewFile made =
          WriteNewFile([&](int n) { return TemplateName(settings_.IniFileName, chosen, n); }, mode,
                       [&bytes](int fd) { return WriteAllAt(fd, bytes, 0); });
      if (!made.made) {
        ReportStatus(kErrorCreating + made.path, FileErrorText(made.path, made.error));
        return DestinationStep::kKeepOld;
      }
      madeTemplate = made.path;
      note = tr("The text of %1 is the template now: %2")
                 .arg(Shown(chosen), Shown(made.path))
                 .toStdString();
      break;
    }
    case platform::ForeignFileAnswer::kReplace: {
      const NewFile copy = KeepOldText(chosen);
      if (!copy.made) {
        ReportStatus(kOldTextNotKept, FileErrorText(copy.path, copy.error));
        return DestinationStep::kKeepOld;
      }
      note =
          tr("The old text of %1 is kept in %2").arg(Shown(chosen), Shown(copy.path)).toStdString();
      break;
    }
    case platform::ForeignFileAnswer::kChooseAnother:
      return DestinationStep::kChooseAnother;
    case platform::ForeignFileAnswer::kCancel:
      return DestinationStep::kKeepOld;
  }
  // Its text is kept: the picks replace it from now on without asking. A record that cannot be
  // written only means one more copy at the next pick.
  RecordWrittenText(chosen, record);
  return DestinationStep::kTake;
}

}  // namespace quillop

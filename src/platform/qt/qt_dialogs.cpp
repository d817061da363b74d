#include "platform/qt/qt_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QStringList>
#include <cmath>

#include "platform/qt/font_families.h"
#include "platform/qt/qt_application_object.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/text_codec.h"

namespace quillop::platform {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerInch = 96.0;

// Makes the request's own checks on the chosen name before taking it; Qt makes the others
// (FileMustExist through the file mode, OverwritePrompt unless told not to).
class FileDialog final : public QFileDialog {
 public:
  FileDialog(const FileDialogOptions& options, QWidget* owner)
      : QFileDialog(owner), options_(options) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
      const QFileInfo chosen(files.first());
      if (!chosen.isDir() && !chosen.exists()) {
        if (options_.PathMustExist && !QFileInfo(chosen.absolutePath()).isDir()) {
          Ask(QMessageBox::Warning,
              tr("%1\nThe folder does not exist.\nCheck the name and try again.")
                  .arg(chosen.absolutePath()),
              QMessageBox::Ok, QMessageBox::Ok);
          return;
        }
        // Only the answer counts: nothing is created here.
        if (options_.CreatePrompt &&
            Ask(QMessageBox::Question,
                tr("%1\nThis file does not exist.\nDo you want to create it?")
                    .arg(chosen.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
          return;
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  // A question of the dialog's own, in a box over it; the button pressed.
  int Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, windowTitle(), text, buttons, this);
    box.setDefaultButton(defaultButton);
    return RunModal(box);
  }

  FileDialogOptions options_;
};

}  // namespace

std::optional<std::string> QtDialogs::RunFileDialog(const FileDialogRequest& request,
                                                    QFileDialog::AcceptMode mode) {
  FileDialog dialog(request.Options, app_.BoxOwner());
  // Qt's own dialog rather than the desktop's, so that it behaves the same everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(request.Options.FileMustExist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
  // No default suffix: the name is the user's, as typed ("mysig", ".signature").
  // Hidden files stay out of the list, as in the desktop's own dialogs: a home folder holds
  // dozens of dot-folders that would bury the files one looks for. A typed name or path
  // reaches them, and the list's context menu shows them.
  if (!request.Options.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Qt selects the first filter.
  if (!request.NameFilters.isEmpty()) dialog.setNameFilters(request.NameFilters);
  if (!request.InitialDir.empty())
    dialog.setDirectory(QFile::decodeName(request.InitialDir.c_str()));
  if (!request.FileName.empty()) dialog.selectFile(QFile::decodeName(request.FileName.c_str()));

  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return QFile::encodeName(files.first()).toStdString();
}

QFont ToQFont(const Font& font) {
  QFont result;
  result.setFamilies(FontFamilies(DecodeBytes(font.Name)));
  if (font.Height != 0) {
    result.setPixelSize(std::abs(font.Height));
  } else if (font.Size > 0) {
    result.setPointSize(font.Size);
  }
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setUnderline(font.Underline);
  result.setStrikeOut(font.StrikeOut);
  return result;
}

Font FromQFont(const QFont& font) {
  Font result;
  result.Name = font.family().toUtf8().toStdString();
  if (font.pointSizeF() > 0) {
    result.Size = static_cast<int>(std::lround(font.pointSizeF()));
    result.Height =
        -static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerInch / kPointsPerInch));
  } else if (font.pixelSize() > 0) {
    result.Height = -font.pixelSize();
    result.Size = static_cast<int>(std::lround(font.pixelSize() * kPointsPerInch / kPixelsPerInch));
  }
  result.Bold = font.bold();
  result.Italic = font.italic();
  result.Underline = font.underline();
  result.StrikeOut = font.strikeOut();
  return result;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::OpenFolder(const FileDialogRequest& request) {
  QFileDialog dialog(app_.BoxOwner());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  // The files stay in view, so the user sees which folder holds the taglines.
  dialog.setOption(QFileDialog::ShowDirsOnly, false);
  if (!request.InitialDir.empty())
    dialog.setDirectory(QFile::decodeName(request.InitialDir.c_str()));
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList folders = dialog.selectedFiles();
  if (folders.isEmpty()) return std::nullopt;
  return QFile::encodeName(folders.first()).toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<Font> QtDialogs::ChooseFont(const Font& initial) {
  QFontDialog dialog(ToQFont(initial), app_.BoxOwner());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // The memo font offers face, style and size only: the dialog's effects box (underline,
  // strike-out) is the group holding check boxes, and it goes.
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    if (group->findChild<QCheckBox*>()) group->hide();
  }
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  Font chosen = FromQFont(dialog.selectedFont());
  chosen.Underline = initial.Underline;
  chosen.StrikeOut = initial.StrikeOut;
  return chosen;
}

}  // namespace quillop::platform

/*
 * Drives the file and font dialogs from inside their own modal loops. A test first gives WhenModal
 * an action for the coming dialog, then makes the blocking call to OpenFile, SaveFile or
 * ChooseFont. The action inspects the dialog, types or clicks as a user would and closes it, and
 * the test then compares the returned path or font, where nullopt stands for a cancelled dialog.
 * The fixture supplies a scratch folder with one known file, and the last test checks which window
 * each dialog belongs to and blocks.
 */
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "modal_probe.h"
#include "platform/qt/qt_application_object.h"
#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;
using quillop::testing::ButtonWindow;
using quillop::testing::ClickReaches;
using quillop::testing::WhenModal;

// What the dialog's Open or Save button does.
void Accept(QDialog* dialog) { dialog->accept(); }

// googletest builds a new fixture for each test, so files made by one test are not seen by the
// next.
class QtFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Four bytes, a size that later tests compare to show that the file was not touched. The
    // temporary stream is closed at the end of the statement.
    std::ofstream(Path("taglines.txt")) << "one\n";
  }
  // Gives the path in the file system's encoding, the form in which the expected results are
  // compared.
  std::string Path(const char* name) const {
    return QFile::encodeName(dir_.filePath(name)).toStdString();
  }
  FileDialogRequest Request(FileDialogOptions options, const char* name) const {
    FileDialogRequest request;
    request.Options = options;
    // The text filter comes first and is the one the dialog starts with, so a test that wants the
    // other has to select it.
    request.NameFilters = {"Text file (*.txt)", "All files (*)"};
    request.InitialDir = QFile::encodeName(dir_.path()).toStdString();
    request.FileName = name;
    return request;
  }
  static void Type(QFileDialog* dialog, const QString& name) {
    // Finds the line edit by the object name Qt gives it in its own dialog; a native dialog has no
    // such child.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failed assertion returns from Type only, and the caller's action goes on.
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
  }

  QTemporaryDir dir_;
  // Declared before dialogs_, which is constructed from it and destroyed before it.
  QtApplicationObject app_{App()};
  QtDialogs dialogs_{app_};
};

TEST_F(QtFileDialogTest, OpenDialogShowsTheRequest) {
  FileDialogOptions options;
  options.PathMustExist = options.FileMustExist = true;
  bool shown = false;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    shown = true;
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Text file (*.txt)", "All files (*)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Text file (*.txt)");
    EXPECT_EQ(dialog->defaultSuffix(), "");
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir_.path()).absolutePath());
    // The requested name is already selected, so accepting without typing has to return that file.
    EXPECT_EQ(dialog->selectedFiles(), QStringList{dir_.filePath("taglines.txt")});
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    Accept(dialog);
  });
  EXPECT_EQ(dialogs_.OpenFile(Request(options, "taglines.txt")), Path("taglines.txt"));
  // The expectations above sit in the action, so without this flag they could be skipped unnoticed
  // if no dialog appeared.
  EXPECT_TRUE(shown);
}

TEST_F(QtFileDialogTest, CancelledDialogGivesNothing) {
  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(dialogs_.OpenFile(Request({}, "taglines.txt")), std::nullopt);
  // Armed again, since each dialog gets an action of its own.
  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(dialogs_.SaveFile(Request({}, "taglines.txt")), std::nullopt);
}

TEST_F(QtFileDialogTest, SaveDialogNeitherAsksAboutOverwritingNorTouchesTheFile) {
  FileDialogOptions options;
  options.PathMustExist = true;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    // Qt would otherwise ask by itself before an existing file is taken for saving.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    Accept(dialog);
  });
  EXPECT_EQ(dialogs_.SaveFile(Request(options, "taglines.txt")), Path("taglines.txt"));
  // Still the four bytes of "one\n": choosing a name for saving does not truncate the file.
  EXPECT_EQ(std::filesystem::file_size(Path("taglines.txt")), 4u);
}

TEST_F(QtFileDialogTest, TypedNameGetsNoSuffix) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    WhenModal<QFileDialog>([](QFileDialog* dialog) {
      // The text filter (*.txt) is in force here, yet the result has to be "signature" and not
      // "signature.txt". No option is set, so the missing file is accepted for opening as well.
      Type(dialog, "signature");
      Accept(dialog);
    });
    EXPECT_EQ(save ? dialogs_.SaveFile(Request({}, "")) : dialogs_.OpenFile(Request({}, "")),
              Path("signature"));
  }
}

// The names the dialog's list shows under its current filter, once the folder is read.
QStringList Listed(QFileDialog* dialog) {
  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
  QStringList names;
  // Without the list view the result is empty, so the caller's comparison fails instead of a null
  // pointer being used.
  if (!list) return names;
  // The view's root index stands for the folder on display; its rows are the entries that pass the
  // filter.
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row) {
    names << list->model()->index(row, 0, root).data().toString();
  }
  // Sorted, so that comparisons do not depend on the order of the view.
  names.sort();
  return names;
}

TEST_F(QtFileDialogTest, AllFilesListsNamesWithoutADotAndTheTextFilterOnlyTextFiles) {
  std::ofstream(Path("mytags")) << "one\n";
  // Expected in neither list: "All files (*)" does not bring in hidden files.
  std::ofstream(Path(".hidden")) << "one\n";
  const QStringList all{"mytags", "taglines.txt"};
  const QStringList text{"taglines.txt"};
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    // Qt's file model reads the folder in the background, so the list is polled until it matches.
    // On failure the names found so far are printed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(dialog) == text; }))
        << Listed(dialog).join(' ').toStdString();
    dialog->selectNameFilter(QStringLiteral("All files (*)"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(dialog) == all; }))
        << Listed(dialog).join(' ').toStdString();
    dialog->reject();
  });
  dialogs_.OpenFile(Request({}, ""));
}

// Each prompt asks before the name is taken: No keeps the dialog open, Yes takes the name, and
// the file is neither created nor touched.
TEST_F(QtFileDialogTest, PromptsTakeTheNameOnlyOnYes) {
  struct Case {
    const char* name;
    FileDialogOptions options;
    bool save;
    const char* typed;
    const char* question;  // how it begins
    bool ours;             // the dialog's own box (Qt asks the overwrite question itself)
  };
  const Case cases[] = {
      {"create, a missing file",
       {.PathMustExist = true, .CreatePrompt = true},
       false,
       "new.txt",
       "new.txt\nThis file does not exist.",
       true},
      {"overwrite, an existing file",
       {.OverwritePrompt = true},
       true,
       "taglines.txt",
       "taglines.txt already exists.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int questions = 0;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      Type(dialog, c.typed);
      // Armed before Accept, which brings up the question. The dialog pointer is captured by value
      // because it is a parameter of the outer action, while the other captures are locals of the
      // test that outlive the call.
      WhenModal<QMessageBox>([&, dialog](QMessageBox* box) {
        ++questions;
        EXPECT_TRUE(box->text().startsWith(c.question)) << box->text().toStdString();
        EXPECT_EQ(box->parentWidget(), dialog);
        // Default button and modality are checked only for the box that QtDialogs makes itself.
        if (c.ours) {
          EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
          EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        }
        box->button(QMessageBox::No)->click();
        // Still open after No; now Yes.
        EXPECT_TRUE(dialog->isVisible());
        // The second question comes up while the first box's action is still running, so its
        // answer is armed here, before the name is accepted again.
        WhenModal<QMessageBox>([&](QMessageBox* again) {
          ++questions;
          again->button(QMessageBox::Yes)->click();
        });
        Accept(dialog);
      });
      Accept(dialog);
    });
    const FileDialogRequest request = Request(c.options, "");
    EXPECT_EQ(c.save ? dialogs_.SaveFile(request) : dialogs_.OpenFile(request), Path(c.typed));
    // One question answered No and one answered Yes; a different count means that a prompt was
    // skipped or repeated.
    EXPECT_EQ(questions, 2);
  }
  // Yes to the create prompt only returns the name, so new.txt must still be missing.
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt")));
  EXPECT_EQ(std::filesystem::file_size(Path("taglines.txt")), 4u);
}

TEST_F(QtFileDialogTest, CreatePromptDoesNotAskForAnExistingFile) {
  FileDialogOptions options;
  options.CreatePrompt = true;
  // Accepts at once and arms no answer for a question, as none is expected for a file that exists.
  WhenModal<QFileDialog>([](QFileDialog* dialog) { Accept(dialog); });
  EXPECT_EQ(dialogs_.OpenFile(Request(options, "taglines.txt")), Path("taglines.txt"));
}

TEST_F(QtFileDialogTest, PathMustExistRefusesAMissingFolder) {
  FileDialogOptions options;
  options.PathMustExist = true;
  bool warned = false;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    // The folder "missing" is never created, so the typed path has no existing parent.
    Type(dialog, dir_.filePath("missing/new.txt"));
    WhenModal<QMessageBox>([&, dialog](QMessageBox* box) {
      warned = true;
      box->button(QMessageBox::Ok)->click();
      EXPECT_TRUE(dialog->isVisible());
      // The warning leaves the dialog open, so it has to be cancelled for SaveFile to return, here
      // with nullopt.
      dialog->reject();
    });
    Accept(dialog);
  });
  EXPECT_EQ(dialogs_.SaveFile(Request(options, "")), std::nullopt);
  EXPECT_TRUE(warned);
}

TEST(QtFontConversion, MapsHeightSizeAndStyles) {
  // A negative height is a size in pixels, so -11 becomes a pixel size of 11.
  Font design;  // "MS Sans Serif", height -11, 8 points
  QFont qt = ToQFont(design);
  EXPECT_EQ(qt.family(), "MS Sans Serif");
  EXPECT_EQ(qt.pixelSize(), 11);
  EXPECT_FALSE(qt.bold());

  Font styled;
  styled.Name = "DejaVu Sans";
  // With a height of zero the point size decides instead.
  styled.Height = 0;
  styled.Size = 12;
  styled.Bold = styled.Italic = styled.Underline = styled.StrikeOut = true;
  qt = ToQFont(styled);
  EXPECT_EQ(qt.pointSize(), 12);
  EXPECT_TRUE(qt.bold() && qt.italic() && qt.underline() && qt.strikeOut());

  struct Case {
    QFont font;
    int size;
    int height;
  };
  QFont points(QStringLiteral("DejaVu Serif"), 12);
  QFont pixels(QStringLiteral("DejaVu Serif"));
  pixels.setPixelSize(11);
  // The numbers fit 96 pixels per inch and 72 points per inch: 12 points are 12 * 96 / 72 = 16
  // pixels, so the height is -16; 11 pixels are 11 * 72 / 96 = 8.25 points, rounded to 8.
  const Case cases[] = {{points, 12, -16}, {pixels, 8, -11}};
  for (const Case& c : cases) {
    const Font result = FromQFont(c.font);
    EXPECT_EQ(result.Name, "DejaVu Serif");
    EXPECT_EQ(result.Size, c.size);
    EXPECT_EQ(result.Height, c.height);
  }
}

TEST(QtFontDialog, OpensWithTheGivenFontAndReturnsTheChosenOne) {
  QtApplicationObject app(App());
  QtDialogs dialogs(app);
  Font initial;
  initial.Name = "DejaVu Sans";
  WhenModal<QFontDialog>([](QFontDialog* dialog) {
    EXPECT_EQ(dialog->currentFont().family(), "DejaVu Sans");
    // No underline or strike-out choice is offered.
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
      // isVisibleTo asks whether the box would show along with the dialog, so the answer concerns
      // the box's own hidden state.
      EXPECT_FALSE(box->isVisibleTo(dialog)) << box->text().toStdString();
    }
    QFont chosen(QStringLiteral("DejaVu Sans"), 10);
    chosen.setBold(true);
    // Set although the dialog offers no such choice; the result below must come back without it.
    chosen.setUnderline(true);
    dialog->setCurrentFont(chosen);
    Accept(dialog);
  });
  const std::optional<Font> result = dialogs.ChooseFont(initial);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Name, "DejaVu Sans");
  EXPECT_EQ(result->Size, 10);
  // 10 points are 10 * 96 / 72 = 13.33 pixels, rounded to 13 and stored as a negative height.
  EXPECT_EQ(result->Height, -13);
  EXPECT_TRUE(result->Bold);
  EXPECT_FALSE(result->Underline);

  WhenModal<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
  // Cancelling gives nothing, not the initial font, so a caller can tell the two apart.
  EXPECT_EQ(dialogs.ChooseFont(initial), std::nullopt);
}

// The file and font dialogs belong to the active window, as the message boxes do, and block
// that window only; with no window in view they stand alone.
TEST(QtDialogsOwner, DialogsBelongToTheActiveWindowAndBlockThatWindowOnly) {
  QtApplicationObject app(App());
  QtDialogs dialogs(app);
  // Stays on screen in both rounds but is never the expected parent, so it shows whether a dialog
  // blocks more than its owner.
  ButtonWindow tray;
  tray.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tray));
  ButtonWindow owner;
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"open", [&] { dialogs.OpenFile({}); }},
      {"save", [&] { dialogs.SaveFile({}); }},
      {"font", [&] { dialogs.ChooseFont({}); }},
  };
  // The owner is shown first and hidden for the second round. The tray window is still visible
  // then, yet the dialogs must not take it as parent.
  for (const bool ownerShown : {true, false}) {
    if (ownerShown) {
      owner.ShowActive();
    } else {
      owner.hide();
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (ownerShown ? ", a window active" : ", none in view"));
      bool shown = false;
      // QDialog is the common base class, so one action serves the file and font dialogs alike.
      WhenModal<QDialog>([&](QDialog* dialog) {
        shown = true;
        EXPECT_EQ(dialog->parentWidget(), ownerShown ? &owner : nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        if (ownerShown) {
          EXPECT_FALSE(ClickReaches(owner.button)) << "the owner waits";
        }
        EXPECT_TRUE(ClickReaches(tray.button)) << "the tray's window still answers";
        dialog->reject();
      });
      c.run();
      EXPECT_TRUE(shown);
    }
  }
}

}  // namespace
}  // namespace quillop::platform

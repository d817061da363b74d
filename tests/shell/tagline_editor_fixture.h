#pragma once
// An editor window with fake platform, a stand-in main window and a scratch folder.

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "fakes/fake_platform.h"
#include "settings/program_settings.h"
#include "shell/byte_memo.h"
#include "shell/tagline_editor.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace quillop {

class TaglineEditorTest : public ::testing::Test {
 protected:
  TaglineEditorTest() { mainWindow.show(); }

  std::string Path(const std::string& name) const {
    return folder.filePath(QString::fromStdString(name)).toStdString();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.flush()) << path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A tagline file with these bytes, opened in the editor.
  void OpenWith(const std::string& bytes, const std::string& name = "taglines.txt") {
    settings.Tagfile = Path(name);
    std::filesystem::create_directories(std::filesystem::path(settings.Tagfile).parent_path());
    Write(settings.Tagfile, bytes);
    form.Open();
  }
  // Behind the editor's back a folder takes the place of the open file: saving it fails.
  void MakeSavesFail() const {
    std::filesystem::remove(settings.Tagfile);
    std::filesystem::create_directory(settings.Tagfile);
  }
  // A part of the editor by its name.
  template <typename T>
  T* Find(const char* name) const {
    T* part = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }
  QsciScintilla* MemoField() const { return Find<QsciScintilla>("MemoField"); }
  // Chooses File > Save or File > Exit.
  void Choose(const char* item) const { Find<QAction>(item)->trigger(); }

  // Types text at the end of the memo, as the user would: a "\n" is the Enter key.
  void Append(const QString& text) {
    QsciScintilla* memo = MemoField();
    memo->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    for (const QChar ch : text) {
      if (ch == QLatin1Char('\n')) {
        QTest::keyClick(memo, Qt::Key_Return);
      } else {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(memo, &press);
      }
    }
  }
  // The memo's text with "\n" for each CR LF line break.
  QString Memo() const {
    const std::string_view bytes = Find<ByteMemo>("MemoField")->Bytes();
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

  QTemporaryDir folder;
  fakes::FakePlatform fake;
  ProgramSettings settings;
  QWidget mainWindow;
  int reads = 0;
  std::function<void()> onRead;
  TaglineEditor form{settings, fake.platform, &mainWindow, [this] {
                       ++reads;
                       fake.log.Add("read taglines");
                       if (onRead) onRead();
                     }};
};

}  // namespace quillop

#include "shell/tagline_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <optional>
#include <string>
#include <utility>

#include "engine/text_file.h"
#include "platform/qt/fitted_label.h"
#include "platform/qt/font_families.h"
#include "platform/qt/show_in_front.h"
#include "shell/byte_memo.h"
#include "shell/off_taskbar.h"

namespace quillop {
namespace {

// A rule along the top edge only, lowered: shadow over highlight.
class TopLineBevel final : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
  }
};

// The client area: the bevel along its top and the memo below it follow its size.
class ClientArea final : public QWidget {
 public:
  using QWidget::QWidget;
  void SetChildren(QWidget* bevel, QWidget* memo) {
    bevel_ = bevel;
    memo_ = memo;
  }
  QSize sizeHint() const override { return {654, 425}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (bevel_) bevel_->setGeometry(4, 0, width() - 9, 9);
    if (memo_) memo_->setGeometry(7, 8, width() - 15, height() - 14);
  }

 private:
  QWidget* bevel_ = nullptr;
  QWidget* memo_ = nullptr;
};

QFont EditorFont() {
  QFont font;
  platform::SetSansFace(font, QLatin1String(platform::kDesignFace));
  font.setPixelSize(11);
  return font;
}

}  // namespace

TaglineEditor::TaglineEditor(ProgramSettings& settings, platform::Platform& platform,
                             QWidget* mainWindow, std::function<void()> readTaglines,
                             QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings),
      platform_(platform),
      mainWindow_(mainWindow),
      readTaglines_(std::move(readTaglines)) {
  setObjectName(QStringLiteral("EditForm"));
  setWindowTitle(QString::fromLatin1(kEditorCaption));
  setFont(EditorFont());

  BuildMenu();
  new OffTaskbar(*this);

  // Opens at the design size; a long tagline file reads better in a larger window.
  auto* client = new ClientArea(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setMinimumSize(240, 120);
  setCentralWidget(client);

  auto* bevel = new TopLineBevel(client);
  bevel->setObjectName(QStringLiteral("Bevel1"));

  memo_ = new ByteMemo(client);
  memo_->setObjectName(QStringLiteral("MemoField"));
  // No label shows beside it; screen readers still say what it holds.
  memo_->setAccessibleName(QStringLiteral("Tagline file contents"));
  memo_->setFocus();
  client->SetChildren(bevel, memo_);
  // Also on each widget, so a style sheet rule cannot cut the inheritance.
  platform::SetFontOnWidgets(*this, EditorFont());
  // The memo comes with a font of its own, which the rule above leaves alone.
  memo_->QWidget::setFont(EditorFont());
  // The design size even on a small screen, where Qt would open it narrower.
  resize(sizeHint());
}

void TaglineEditor::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* save = file->addAction(QStringLiteral("&Save"));
  save->setObjectName(QStringLiteral("Save1"));
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("Exit1"));
  connect(save, &QAction::triggered, this, [this] { onSaveChosen(); });
  connect(exit, &QAction::triggered, this, [this] { onExitChosen(); });

  // Not on the menu item, which asks first: Ctrl+S saves at once, as in any editor.
  auto* saveKey = new QAction(this);
  saveKey->setObjectName(QStringLiteral("SaveKey"));
  saveKey->setShortcut(QKeySequence::Save);
  addAction(saveKey);
  connect(saveKey, &QAction::triggered, this, [this] { onSaveKeyPressed(); });
}

void TaglineEditor::Open() {
  platform::Dispatch(platform_.app, [this] {
    platform::ShowInFront(*this);
    LoadMemo();
    mainWindow_->setEnabled(false);
  });
}

void TaglineEditor::ComeForward() {
  if (isVisible()) platform::ShowInFront(*this);
}

void TaglineEditor::onSaveChosen() {
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(kConfirmSaveTaglines)) SaveMemo();
  });
}

bool TaglineEditor::MayEnd() {
  bool goOn = false;
  platform::Dispatch(platform_.app, [this, &goOn] { goOn = OfferToSave(); });
  return goOn;
}

void TaglineEditor::onSaveKeyPressed() {
  platform::Dispatch(platform_.app, [this] { SaveMemo(); });
}

void TaglineEditor::onExitChosen() {
  platform::Dispatch(platform_.app, [this] {
    if (!OfferToSave()) return;
    mainWindow_->setEnabled(true);
    memo_->Clear();
    readTaglines_();
    hide();
  });
}

void TaglineEditor::showEvent(QShowEvent* event) {
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());
  }
  QMainWindow::showEvent(event);
}

void TaglineEditor::closeEvent(QCloseEvent* event) {
  event->ignore();
  // Closing a window that is not shown changes nothing; no question for it.
  if (isVisible()) onExitChosen();
}

void TaglineEditor::LoadMemo() {
  std::string bytes;
  try {
    bytes = LoadTextNormalized(settings_.Tagfile, &lineEnds_);
  } catch (...) {
    memo_->Clear();
    throw;
  }
  encoding_ = DetectEncoding(bytes);
  if (encoding_ != TextEncoding::kUtf8) bytes = ToUtf8(bytes, encoding_);
  // Lines typed or pasted end as the file's, which a save keeps.
  memo_->SetLineEnds(lineEnds_);
  memo_->Load(bytes);
}

bool TaglineEditor::OfferToSave() {
  if (!memo_->isModified()) return true;
  switch (platform_.boxes.SaveQuestionBox(kConfirmSaveTaglines)) {
    case platform::SaveAnswer::kSave:
      return SaveMemo();
    case platform::SaveAnswer::kDiscard:
      return true;
    case platform::SaveAnswer::kCancel:
      break;
  }
  return false;
}

bool TaglineEditor::SaveMemo() {
  const std::string_view text = memo_->Bytes();
  if (encoding_ == TextEncoding::kUtf8) {
    SaveTextExact(settings_.Tagfile, text);
  } else if (std::optional<std::string> bytes = FromUtf8(text, encoding_)) {
    SaveTextExact(settings_.Tagfile, *bytes);
  } else {
    if (!platform_.boxes.ConfirmationBox(kConfirmConvertToUtf8)) return false;
    SaveTextExact(settings_.Tagfile, text);
    encoding_ = TextEncoding::kUtf8;
  }
  // The file now holds the memo's text: leaving asks nothing until the next edit.
  memo_->setModified(false);
  return true;
}

}  // namespace quillop

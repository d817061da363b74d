#include "shell/tagline_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/text_file.h"
#include "platform/qt/show_in_front.h"
#include "shell/byte_memo.h"
#include "shell/window_style.h"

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

// The room the editor opens with: its design size, or more where the memo's font needs it
// for 80 columns and 25 lines; never more than the screen.
QSize OpeningSize(const QWidget& window, const QFont& memoFont) {
  const QFontMetrics metrics(memoFont);
  QSize size(std::max(654, metrics.averageCharWidth() * 80),
             std::max(425, metrics.lineSpacing() * 25));
  if (const QScreen* screen = window.screen()) {
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  }
  return size;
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

  BuildMenu();

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(4, 0, 5, 6);
  layout->setSpacing(6);

  auto* bevel = new TopLineBevel(client);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFixedHeight(2);
  layout->addWidget(bevel);

  memo_ = new ByteMemo(client);
  memo_->setObjectName(QStringLiteral("MemoField"));
  // No label shows beside it; screen readers still say what it holds.
  memo_->setAccessibleName(QStringLiteral("Tagline file contents"));
  memo_->setMinimumSize(200, 100);
  layout->addWidget(memo_, 1);
  memo_->setFocus();
  ApplyMemoFont();
  // A long tagline file reads better in a larger window; the user may resize it.
  resize(OpeningSize(*this, memo_->font()) + QSize(0, menuBar()->sizeHint().height()));
}

void TaglineEditor::ApplyMemoFont() {
  // The memo comes with a font of its own; an empty QFont gives it the window's again.
  memo_->QWidget::setFont(MemoFont(settings_.FontName, settings_.FontSize).value_or(QFont()));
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

void TaglineEditor::Open(const std::string& file) {
  file_ = file.empty() ? settings_.Tagfile : file;
  platform::Dispatch(platform_.app, [this] {
    ApplyMemoFont();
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
    bytes = LoadTextNormalized(file_, &lineEnds_);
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
    SaveTextExact(file_, text);
  } else if (std::optional<std::string> bytes = FromUtf8(text, encoding_)) {
    SaveTextExact(file_, *bytes);
  } else {
    if (!platform_.boxes.ConfirmationBox(kConfirmConvertToUtf8)) return false;
    SaveTextExact(file_, text);
    encoding_ = TextEncoding::kUtf8;
  }
  // The file now holds the memo's text: leaving asks nothing until the next edit.
  memo_->setModified(false);
  return true;
}

}  // namespace quillop

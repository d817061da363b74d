#include "shell/edit_form.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <utility>

#include "engine/text_file.h"
#include "platform/qt/fitted_label.h"
#include "platform/qt/font_families.h"
#include "platform/qt/show_in_front.h"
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

QFont EditorFont() {
  QFont font;
  platform::SetSansFace(font, QLatin1String(platform::kDesignFace));
  font.setPixelSize(11);
  return font;
}

}  // namespace

TEditForm::TEditForm(ProgramSettings& settings, platform::Platform& platform, QWidget* mainWindow,
                     std::function<void()> readTaglines, QWidget* parent)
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

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(654, 425);
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  auto* bevel = new TopLineBevel(client);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setGeometry(4, 0, 645, 9);

  memo_ = new QPlainTextEdit(client);
  memo_->setObjectName(QStringLiteral("MemoField"));
  memo_->setGeometry(7, 8, 639, 411);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setFocus();
  // Also on each widget, so a style sheet rule cannot cut the inheritance.
  platform::SetFontOnWidgets(*this, EditorFont());
}

void TEditForm::BuildMenu() {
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
}

void TEditForm::Open() {
  platform::Dispatch(platform_.app, [this] {
    platform::ShowInFront(*this);
    LoadMemo();
    mainWindow_->setEnabled(false);
  });
}

void TEditForm::ComeForward() {
  if (isVisible()) platform::ShowInFront(*this);
}

void TEditForm::onSaveChosen() {
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(kConfirmSaveTaglines)) SaveMemo();
  });
}

void TEditForm::onExitChosen() {
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(kConfirmSaveTaglines)) SaveMemo();
    mainWindow_->setEnabled(true);
    memo_->clear();
    ForgetLoadedText();
    readTaglines_();
    hide();
  });
}

void TEditForm::showEvent(QShowEvent* event) {
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());
  }
  QMainWindow::showEvent(event);
}

void TEditForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  // Closing a window that is not shown changes nothing; no question for it.
  if (isVisible()) onExitChosen();
}

void TEditForm::LoadMemo() {
  platform::ShownText loaded(LoadTextNormalized(settings_.Tagfile));
  QString shown = loaded.Text();
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo_->setPlainText(shown);
  loaded_ = std::move(loaded);
  loadedRaw_ = RawMemoText();
}

void TEditForm::SaveMemo() { SaveTextExact(settings_.Tagfile, MemoBytes()); }

std::string TEditForm::MemoBytes() const {
  const QString raw = RawMemoText();
  // Compared as the memo holds it, so whatever the memo changed on loading still counts as
  // unchanged.
  if (raw == loadedRaw_) return loaded_.Bytes();
  QString text = raw;
  // Shift+Enter puts a line separator into the memo: it shows as a line break, so it is one.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return platform::EncodeText(text, loaded_.Encoding());
}

// The memo's text without the plain-text conversions (which turn a no-break space into a
// space); lines are separated by the paragraph separator.
QString TEditForm::RawMemoText() const { return memo_->document()->toRawText(); }

void TEditForm::ForgetLoadedText() {
  loaded_ = platform::ShownText();
  loadedRaw_ = RawMemoText();
}

}  // namespace quillop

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
#include <QStringList>
#include <QTextDocument>
#include <utility>

#include "engine/text_file.h"
#include "platform/x11/keep_off_taskbar.h"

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
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("sans-serif")});
  font.setStyleHint(QFont::SansSerif);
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

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  Save1 = File1->addAction(QStringLiteral("&Save"));
  Save1->setObjectName(QStringLiteral("Save1"));
  N1 = File1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  Exit1 = File1->addAction(QStringLiteral("E&xit"));
  Exit1->setObjectName(QStringLiteral("Exit1"));
  connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(654, 425);
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  Bevel1 = new TopLineBevel(client);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(4, 0, 645, 9);

  MemoField = new QPlainTextEdit(client);
  MemoField->setObjectName(QStringLiteral("MemoField"));
  MemoField->setGeometry(7, 8, 639, 411);
  MemoField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MemoField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoField->setFocus();
}

void TEditForm::Open() {
  platform::Dispatch(platform_.app, [this] {
    show();
    LoadMemo();
    mainWindow_->setEnabled(false);
  });
}

void TEditForm::Save1Click() {
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(kConfirmSaveTaglines)) SaveMemo();
  });
}

void TEditForm::Exit1Click() {
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(kConfirmSaveTaglines)) SaveMemo();
    mainWindow_->setEnabled(true);
    MemoField->clear();
    ForgetLoadedText();
    readTaglines_();
    hide();
  });
}

void TEditForm::setVisible(bool visible) {
  if (visible && !isVisible()) platform::KeepOffTaskbar(*this);
  QMainWindow::setVisible(visible);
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
  if (isVisible()) Exit1Click();
}

void TEditForm::LoadMemo() {
  platform::ShownText loaded(LoadTextNormalized(settings_.Tagfile));
  QString shown = loaded.Text();
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  MemoField->setPlainText(shown);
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
QString TEditForm::RawMemoText() const { return MemoField->document()->toRawText(); }

void TEditForm::ForgetLoadedText() {
  loaded_ = platform::ShownText();
  loadedRaw_ = RawMemoText();
}

}  // namespace quillop

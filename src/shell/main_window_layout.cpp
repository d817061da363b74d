// The main window's controls: names, kinds, texts, hints, their arrangement in layouts on the
// desktop's font, mnemonics, the names screen readers announce, and tab order.

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "components/about_mail_link.h"
#include "components/about_texts.h"
#include "platform/qt/caption_label.h"
#include "platform/qt/eliding_label.h"
#include "platform/qt/read_only_line.h"
#include "platform/qt/readable_color.h"
#include "shell/main_window.h"
#include "shell/main_window_list_model.h"
#include "shell/window_style.h"
#include "version/version_text.h"

namespace quillop {
namespace {

// Room around and between the controls of a page: tight, as a small utility's window is.
constexpr int kPageMargin = 5;
constexpr int kSpacing = 5;
// The buttons are at least as wide as designed, so the window keeps its look at small fonts.
constexpr int kButtonWidth = 75;

template <typename W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// A design colour, kept readable on the label's background (lighter on a dark theme).
void SetTextColor(QWidget* w, const QColor& color) { new platform::FixedTextColor(*w, color); }

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = Make<QLabel>(parent, name);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(text));
  label->setAlignment(alignment);
  return label;
}

// A button at least as wide as designed, wider where its text needs it. (A minimum width set
// on the button would let a layout squeeze a longer text below its size hint.)
template <typename B>
class DesignWidthButton final : public B {
 public:
  DesignWidthButton(QWidget* parent, int width) : B(parent), width_(width) {}
  QSize sizeHint() const override { return B::sizeHint().expandedTo({width_, 0}); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int width_;
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text,
                        const char* hint = nullptr) {
  auto* button = new DesignWidthButton<QPushButton>(parent, kButtonWidth);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(text));
  // Enter presses the button that has the focus, as Space does.
  button->setAutoDefault(true);
  if (hint) button->setToolTip(QString::fromUtf8(hint));
  return button;
}

// A panel with a sunken frame; opaque, so it covers what lies below.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Make<QFrame>(parent, name);
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  return panel;
}

QLineEdit* MakeNameBox(QWidget* parent, const char* name) {
  auto* box = Make<platform::ReadOnlyLine>(parent, name);
  // Paths are long: the box takes the room the window has.
  box->setMinimumWidth(120);
  return box;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* hint) {
  auto* box = Make<QCheckBox>(parent, name);
  box->setToolTip(QString::fromUtf8(hint));
  return box;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* memo = Make<QPlainTextEdit>(parent, name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setMinimumHeight(60);
  return memo;
}

template <typename L>
L* MakeLayout(QWidget* owner, int margin = kPageMargin) {
  auto* layout = new L(owner);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(kSpacing);
  return layout;
}

// One cell for two widgets: the one made later lies over the earlier while shown.
QWidget* Overlay(QWidget* parent, const char* name) {
  auto* cell = Make<QWidget>(parent, name);
  auto* layout = new QGridLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  return cell;
}
void AddToOverlay(QWidget* cell, QWidget* w) {
  static_cast<QGridLayout*>(cell->layout())->addWidget(w, 0, 0);
}

void SetTabOrder(std::initializer_list<QWidget*> chain) {
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace

void MainWindow::BuildLayout() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  pages_ = Make<QTabWidget>(this, "PageControl1");
  pages_->setUsesScrollButtons(false);
  auto* windowLayout = MakeLayout<QVBoxLayout>(this, 0);
  windowLayout->addWidget(pages_);
  // Below the pages, so it is read whichever page is open; shown while no tray runs.
  // Lines of its own rather than word wrap: a window's layout does not grow it to the height a
  // wrapped text takes, so a wrapped note would squeeze the pages.
  noTrayNote_ = MakeLabel(this, "NoTrayNote", "");
  noTrayNote_->setText(
      tr("No tray is running, so Quillop has no icon there:\n"
         "the close box minimises this window. The icon appears\n"
         "when a tray starts (on GNOME: the AppIndicator extension)."));
  noTrayNote_->setContentsMargins(kPageMargin, 0, kPageMargin, kPageMargin);
  noTrayNote_->hide();
  windowLayout->addWidget(noTrayNote_);
  struct Sheet {
    QWidget** field;
    const char* name;
    const char* caption;
  };
  for (const Sheet& s :
       {Sheet{&pickPage_, "TabSheet1", "&Quillop"}, Sheet{&settingsPage_, "TabSheet2", "&Settings"},
        Sheet{&sourcePage_, "TabSheet3", "S&ource file"},
        Sheet{&taglinesPage_, "TabSheet4", "&Taglines"},
        Sheet{&resultPage_, "TabSheet5", "Last &result"}}) {
    *s.field = new QWidget;
    (*s.field)->setObjectName(QLatin1String(s.name));
    pages_->addTab(*s.field, QString::fromUtf8(s.caption));
  }
  pages_->setCurrentWidget(pickPage_);
  // Focusable (for its tab bar), so screen readers want a name; the tab bar takes that of its
  // current tab.
  pages_->setAccessibleName(QStringLiteral("Quillop pages"));

  BuildPickPage();
  BuildSettingsPage();
  BuildSourcePage();
  BuildTaglinesPage();
  BuildResultPage();

  // Reading order: the tabs, then each page from top left to bottom right. The window opens
  // with the focus on the pick button.
  SetTabOrder({pages_->tabBar(),
               pickButton_,
               exitButton_,
               mailLink_,
               tagfileBox_,
               selectTagfileButton_,
               selectTagfolderButton_,
               sourceBox_,
               selectSourceButton_,
               examplesButton_,
               destinationBox_,
               selectDestinationButton_,
               switchTimeBox_,
               fontButton_,
               startMinimizedBox_,
               closeAfterPickBox_,
               oneInstanceBox_,
               pickOrderBox_,
               maxLinesBox_,
               maxLengthBox_,
               sourceMemo_,
               saveSourceButton_,
               reloadSourceButton_,
               taglineList_,
               useTaglineButton_,
               refreshButton_,
               editButton_,
               resultMemo_});
  pickButton_->setFocus();
  // The size of the design at the default font; larger where the font needs it.
  resize(minimumSizeHint().expandedTo({409, 178}));
}

void MainWindow::BuildPickPage() {
  QWidget* page = pickPage_;
  auto* layout = MakeLayout<QVBoxLayout>(page);

  // The two buttons with what they do beside them; while the close countdown runs, its panel
  // lies over them.
  QWidget* top = Overlay(page, "PickButtons");
  auto* buttons = new QWidget(top);
  auto* grid = new QGridLayout(buttons);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(3 * kSpacing);
  grid->setVerticalSpacing(kSpacing);
  pickButton_ = MakeButton(buttons, "Button4", "Quillo&p", "Click to select a new tagline");
  // Its caption is also the first tab's.
  pickButton_->setAccessibleName(QStringLiteral("Quillop: pick a new tagline"));
  exitButton_ = MakeButton(buttons, "Button5", "E&xit", "Quit this program");
  grid->addWidget(pickButton_, 0, 0);
  grid->addWidget(MakeLabel(buttons, "Label7", "Click here to pick a new tagline"), 0, 1);
  grid->addWidget(exitButton_, 1, 0);
  grid->addWidget(MakeLabel(buttons, "Label8", "Click here to quit the program"), 1, 1);
  grid->setColumnStretch(1, 1);
  AddToOverlay(top, buttons);

  countdownPanel_ = MakePanel(top, "PanelClickClose");
  auto* countdown = MakeLayout<QHBoxLayout>(countdownPanel_);
  auto* countdownText = new QVBoxLayout;
  countdownText->setSpacing(0);
  countdownText->addWidget(MakeLabel(countdownPanel_, "Label13",
                                     "Quillop picked the tagline below for you and will close"));
  countdownText->addWidget(MakeLabel(countdownPanel_, "Label14",
                                     "in 5 seconds. Press the button to keep this program open !"));
  countdown->addLayout(countdownText, 1);
  keepOpenButton_ = new DesignWidthButton<QToolButton>(countdownPanel_, 81);
  keepOpenButton_->setObjectName(QStringLiteral("SpeedButton1"));
  keepOpenButton_->setText(QString::fromLatin1(kKeepOpenCaption).arg(5));
  keepOpenButton_->setFocusPolicy(Qt::NoFocus);
  countdown->addWidget(keepOpenButton_, 0, Qt::AlignVCenter);
  AddToOverlay(top, countdownPanel_);
  countdownPanel_->hide();
  layout->addWidget(top);

  QFrame* statusPanel = MakePanel(page, "Panel1");
  auto* status = new platform::ElidingLabel(statusPanel);
  status->setObjectName(QStringLiteral("LastTagline"));
  statusLabel_ = status;
  SetTextColor(statusLabel_, kNavy);
  MakeLayout<QHBoxLayout>(statusPanel, 4)->addWidget(statusLabel_);
  layout->addWidget(statusPanel);

  QFrame* aboutPanel = MakePanel(page, "Panel2");
  auto* about = MakeLayout<QVBoxLayout>(aboutPanel, 4);
  about->setSpacing(1);
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
  versionLabel_ = MakeLabel(aboutPanel, "Label9", "Quillop", centred);
  SetTextColor(versionLabel_, kMaroon);
  about->addWidget(versionLabel_);
  QLabel* rights = MakeLabel(aboutPanel, "Label10", kAboutRightsNotice, centred);
  // The panel has no room for the licence; its notice tells it on hover and to screen readers.
  const QString licence =
      QString::fromUtf8(kLicenceStatement.data(), static_cast<qsizetype>(kLicenceStatement.size()))
          .trimmed()
          .replace(QLatin1Char('\n'), QLatin1Char(' '));
  rights->setToolTip(licence);
  rights->setAccessibleDescription(licence);
  about->addWidget(rights);
  // The credit line and the mail link read as one line, centred together.
  auto* creditLine = new QHBoxLayout;
  creditLine->setSpacing(0);
  creditLine->addStretch();
  QLabel* credit = MakeLabel(aboutPanel, "Label11", kAboutCreditLine);
  credit->setText(credit->text() + QLatin1Char(' '));
  creditLine->addWidget(credit);
  mailLink_ = new MailLink(platform_, aboutPanel);
  ConfigureAboutMailLink(*mailLink_);
  creditLine->addWidget(mailLink_);
  creditLine->addStretch();
  about->addLayout(creditLine);
  layout->addWidget(aboutPanel);
  layout->addStretch();
}

void MainWindow::BuildSettingsPage() {
  QWidget* page = settingsPage_;
  auto* grid = MakeLayout<QGridLayout>(page);
  grid->setColumnStretch(1, 1);
  // The three Select buttons read alike; screen readers tell them apart by what they select.
  const auto fileRow = [page, grid](int row, const char* labelName, const char* caption,
                                    const char* boxName, const char* buttonName,
                                    const char* buttonText, const char* hint, const char* what) {
    QLabel* label = MakeLabel(page, labelName, caption);
    QLineEdit* box = MakeNameBox(page, boxName);
    box->setAccessibleName(QStringLiteral("Name of the ") + QString::fromUtf8(what));
    platform::SetCaption(*label, *box);
    QPushButton* button = MakeButton(page, buttonName, buttonText, hint);
    button->setAccessibleName(QStringLiteral("Select the ") + QString::fromUtf8(what));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(button, row, 2);
    return std::pair{box, button};
  };
  std::tie(tagfileBox_, selectTagfileButton_) =
      fileRow(0, "Label1", "F&ile with taglines", "TagfileFilenameBox", "Button1", "Se&lect",
              "Click to select the file with taglines", "file with taglines");
  // The tagline file may be a folder of them, chosen with a chooser of its own.
  selectTagfolderButton_ = MakeButton(page, "FolderButton", "Fol&der",
                                      "Click to select a folder: every tagline file in it is used");
  selectTagfolderButton_->setAccessibleName(QStringLiteral("Select a folder of tagline files"));
  grid->addWidget(selectTagfolderButton_, 0, 3);
  std::tie(sourceBox_, selectSourceButton_) =
      fileRow(1, "Label2", "So&urce file", "SourceFilenameBox", "Button2", "Sele&ct",
              "Click to select the source file for tagfile", "source file");
  // The examples installed with the program, to start with or come back to; shown once they
  // are known to be there.
  examplesButton_ =
      MakeButton(page, "ExamplesButton", "&Get examples",
                 "Click to copy the example taglines and signature template and use them");
  examplesButton_->setAccessibleName(
      QStringLiteral("Use the example tagline file and signature template"));
  examplesButton_->hide();
  grid->addWidget(examplesButton_, 1, 3);
  std::tie(destinationBox_, selectDestinationButton_) =
      fileRow(2, "Label3", "Destinatio&n file", "DestinationFilenameBox", "Button3", "S&elect",
              "Click to select the destination file for tagfile", "destination file");

  QLabel* timeLabel = MakeLabel(page, "Label4", "Time &between switching");
  switchTimeBox_ = Make<QComboBox>(page, "SwitchTimeBox");
  switchTimeBox_->setEditable(false);
  switchTimeBox_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                            QStringLiteral("60")});
  switchTimeBox_->setCurrentIndex(-1);
  switchTimeBox_->setToolTip(QStringLiteral("Select the time between switching taglines"));
  switchTimeBox_->setAccessibleName(QStringLiteral("Time between switching, in minutes"));
  platform::SetCaption(*timeLabel, *switchTimeBox_);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(switchTimeBox_);
  timeRow->addWidget(MakeLabel(page, "Label6", "minutes"));
  timeRow->addStretch();
  fontButton_ = MakeButton(page, "Button6", "&Font select",
                           "Click to select font for Source File & Last Result windows");
  grid->addWidget(timeLabel, 3, 0);
  grid->addLayout(timeRow, 3, 1);
  grid->addWidget(fontButton_, 3, 2);

  // Each check box stands right of its caption: the first in the column of the file names,
  // the other two at the right edge, one above the other.
  struct Check {
    QCheckBox** field;
    const char* name;
    const char* hint;
    const char* labelName;
    const char* caption;
  };
  const auto check = [page](const Check& c) {
    QLabel* label = MakeLabel(page, c.labelName, c.caption);
    *c.field = MakeCheckBox(page, c.name, c.hint);
    platform::SetCaption(*label, **c.field);
    return label;
  };
  grid->addWidget(
      check({&startMinimizedBox_, "StartMinimizedBox",
             "When checked, the program will start minimized", "Label5", "Start &minimized"}),
      4, 0);
  auto* firstRow = new QHBoxLayout;
  firstRow->addWidget(startMinimizedBox_);
  firstRow->addStretch();
  firstRow->addWidget(check({&closeAfterPickBox_, "CloseAfterPickBox",
                             "When checked, the program will pick a tagline and then close",
                             "Label12", "&Pick, then close"}));
  firstRow->addWidget(closeAfterPickBox_);
  grid->addLayout(firstRow, 4, 1, 1, 3);
  auto* secondRow = new QHBoxLayout;
  secondRow->addStretch();
  secondRow->addWidget(check({&oneInstanceBox_, "OneInstanceBox",
                              "When checked, only one copy of Quillop can be started", "Label15",
                              "&Allow one copy of Quillop at a time"}));
  secondRow->addWidget(oneInstanceBox_);
  grid->addLayout(secondRow, 5, 0, 1, 4);

  // Which taglines a pick draws from, and in what order.
  QLabel* orderLabel = MakeLabel(page, "PickOrderLabel", "Pic&k order");
  pickOrderBox_ = Make<QComboBox>(page, "PickOrderBox");
  pickOrderBox_->setEditable(false);
  pickOrderBox_->addItem(QStringLiteral("Random"), static_cast<int>(PickOrder::kRandom));
  pickOrderBox_->addItem(QStringLiteral("Shuffle: each once"),
                         static_cast<int>(PickOrder::kShuffle));
  pickOrderBox_->addItem(QStringLiteral("In sequence"), static_cast<int>(PickOrder::kSequence));
  pickOrderBox_->setToolTip(QStringLiteral(
      "Random: any tagline at each pick; Shuffle: each tagline once before any comes again; "
      "In sequence: the one after the last"));
  pickOrderBox_->setAccessibleName(QStringLiteral("Pick order"));
  platform::SetCaption(*orderLabel, *pickOrderBox_);
  const auto limitBox = [page](const char* name, const char* hint, const char* accessible) {
    auto* box = Make<QSpinBox>(page, name);
    box->setRange(0, 99999);
    box->setSpecialValueText(QStringLiteral("any"));
    box->setToolTip(QString::fromUtf8(hint));
    box->setAccessibleName(QString::fromUtf8(accessible));
    return box;
  };
  maxLinesBox_ = limitBox("MaxLinesBox", "Pick only taglines of at most this many lines",
                          "Most lines of a tagline picked (0: any)");
  maxLengthBox_ = limitBox("MaxLengthBox", "Pick only taglines of at most this many characters",
                           "Most characters of a tagline picked (0: any)");
  QLabel* linesLabel = MakeLabel(page, "MaxLinesLabel", "Ma&x. lines");
  platform::SetCaption(*linesLabel, *maxLinesBox_);
  QLabel* lengthLabel = MakeLabel(page, "MaxLengthLabel", "Max. c&haracters");
  platform::SetCaption(*lengthLabel, *maxLengthBox_);
  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(pickOrderBox_);
  orderRow->addStretch();
  orderRow->addWidget(linesLabel);
  orderRow->addWidget(maxLinesBox_);
  orderRow->addWidget(lengthLabel);
  orderRow->addWidget(maxLengthBox_);
  grid->addWidget(orderLabel, 6, 0);
  grid->addLayout(orderRow, 6, 1, 1, 3);
  grid->setRowStretch(7, 1);
}

void MainWindow::BuildSourcePage() {
  QWidget* page = sourcePage_;
  auto* layout = MakeLayout<QVBoxLayout>(page);
  sourceMemo_ = MakeMemo(page, "SourceMemo");
  sourceMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sourceMemo_->setAccessibleName(QStringLiteral("Source file contents"));
  layout->addWidget(sourceMemo_, 1);
  saveSourceButton_ = MakeButton(page, "SaveButton", "S&ave", "Click to save the source file");
  reloadSourceButton_ = MakeButton(page, "Button8", "Re&load");
  sourceNotSavedLabel_ = MakeLabel(page, "SourceNotSavedLabel", kSourceNotSaved);
  SetTextColor(sourceNotSavedLabel_, kMaroon);
  sourceNotSavedLabel_->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveSourceButton_);
  buttons->addWidget(reloadSourceButton_);
  buttons->addWidget(sourceNotSavedLabel_);
  buttons->addStretch();
  layout->addLayout(buttons);
}

void MainWindow::BuildTaglinesPage() {
  QWidget* page = taglinesPage_;
  auto* layout = MakeLayout<QVBoxLayout>(page);
  taglineList_ = Make<QListView>(page, "ListBoxManual");
  taglineList_->setSelectionMode(QAbstractItemView::SingleSelection);
  taglineList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  taglineList_->setUniformItemSizes(true);
  taglineList_->setTextElideMode(Qt::ElideNone);
  taglineList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  taglineList_->setMinimumHeight(60);
  taglineModel_ = new TaglineListModel(taglineList_);
  taglineList_->setModel(taglineModel_);
  taglineList_->setAccessibleName(QStringLiteral("Taglines to choose from"));
  layout->addWidget(taglineList_, 1);

  useTaglineButton_ = MakeButton(page, "Button7", "Sele&ct", "Click to use the selected tagline");
  useTaglineButton_->setAccessibleName(QStringLiteral("Use the selected tagline"));
  refreshButton_ = MakeButton(page, "Button10", "Re&fresh", "Click to read the tagline file again");
  editButton_ = MakeButton(page, "Button9", "&Edit");
  // The warning lies over the count while shown; opaque, so the count does not show through.
  QWidget* count = Overlay(page, "TaglineCount");
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  tagCountLabel_ = MakeLabel(count, "NumberOfTagsLabel", "Total taglines: 0", right);
  AddToOverlay(count, tagCountLabel_);
  capWarning_ = MakeLabel(count, "Warning32000", "Only 32.000 taglines shown !", right);
  SetTextColor(capWarning_, kMaroon);
  capWarning_->setAutoFillBackground(true);
  AddToOverlay(count, capWarning_);
  capWarning_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(useTaglineButton_);
  buttons->addWidget(refreshButton_);
  buttons->addWidget(editButton_);
  buttons->addStretch();
  buttons->addWidget(count);
  layout->addLayout(buttons);
}

void MainWindow::BuildResultPage() {
  auto* layout = MakeLayout<QVBoxLayout>(resultPage_);
  resultMemo_ = MakeMemo(resultPage_, "LastResultMemo");
  resultMemo_->setReadOnly(true);
  // What a pick wrote is shown whole, and so is a report longer than the page is wide.
  resultMemo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  resultMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultMemo_->setAccessibleName(QStringLiteral("Last result contents"));
  layout->addWidget(resultMemo_, 1);
}

}  // namespace quillop

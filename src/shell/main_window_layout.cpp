// The main window's controls: names, kinds, texts, hints, places, mnemonics, the names screen
// readers announce, and tab order.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <initializer_list>

#include <tuple>
#include <utility>
#include "components/about_mail_link.h"
#include "components/about_texts.h"
#include "platform/qt/caption_label.h"
#include "platform/qt/fitted_label.h"
#include "platform/qt/readable_color.h"
#include "shell/main_window.h"
#include "shell/main_window_list_model.h"
#include "shell/main_window_style.h"
#include "version/version_text.h"

namespace quillop {
namespace {

constexpr QRect kTaglineListPlace{3, 5, 393, 113};

template <typename W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// A design colour, kept readable on the label's background (lighter on a dark theme).
void SetTextColor(QWidget* w, const QColor& color) { new platform::FixedTextColor(*w, color); }

platform::FittedLabel* MakeFittedLabel(QWidget* parent, const char* name, const char* text,
                                       platform::FittedLabel::Fit fit) {
  auto* label = new platform::FittedLabel(parent, fit);
  label->setObjectName(QLatin1String(name));
  label->setText(QString::fromUtf8(text));
  return label;
}

// An auto-sized label: its size follows its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = MakeFittedLabel(parent, name, text, platform::FittedLabel::Fit::ToText);
  label->move(x, y);
  label->FitToText();
  return label;
}

// A label placed as designed, grown from its anchor only where a style or scale needs it.
QLabel* MakeFixedLabel(QWidget* parent, const char* name, const char* text, QRect geometry,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                       Qt::Alignment anchor = Qt::AlignLeft) {
  auto* label = MakeFittedLabel(parent, name, text, platform::FittedLabel::Fit::AtLeastDesign);
  label->setAlignment(alignment);
  label->SetDesignGeometry(geometry, anchor);
  return label;
}

// The label names control (see SetCaption); it is fitted again, since with a buddy its "&"
// marks the mnemonic and takes no room.
void Caption(QLabel* label, QWidget& control) {
  platform::SetCaption(*label, control);
  static_cast<platform::FittedLabel*>(label)->FitToText();
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry,
                        const char* hint = nullptr) {
  auto* button = Make<QPushButton>(parent, name);
  button->setText(QString::fromUtf8(text));
  button->setGeometry(geometry);
  // Enter presses the button that has the focus, as Space does.
  button->setAutoDefault(true);
  if (hint) button->setToolTip(QString::fromUtf8(hint));
  return button;
}

// A panel with a raised outer and a lowered inner bevel; opaque, so it covers what lies below.
QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
  auto* panel = Make<QFrame>(parent, name);
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setGeometry(geometry);
  panel->setAutoFillBackground(true);
  return panel;
}

QLineEdit* MakeNameBox(QWidget* parent, const char* name, QRect geometry) {
  auto* box = Make<QLineEdit>(parent, name);
  box->setReadOnly(true);
  box->setGeometry(geometry);
  return box;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect geometry, const char* hint) {
  auto* box = Make<QCheckBox>(parent, name);
  box->setGeometry(geometry);
  box->setToolTip(QString::fromUtf8(hint));
  return box;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, QRect geometry) {
  auto* memo = Make<QPlainTextEdit>(parent, name);
  memo->setGeometry(geometry);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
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
  setFont(DesignFont());
  // At the end, the font also goes on every control: a style sheet rule cuts inheritance.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(409, 178);

  pages_ = Make<QTabWidget>(this, "PageControl1");
  pages_->setGeometry(0, 0, 409, 177);
  pages_->setUsesScrollButtons(false);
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
  platform::SetFontOnWidgets(*this, DesignFont());

  // Reading order: the tabs, then each page from top left to bottom right. The window opens
  // with the focus on the pick button.
  SetTabOrder({pages_->tabBar(),    pickButton_,          exitButton_,
               tagfileBox_,         selectTagfileButton_, sourceBox_,
               selectSourceButton_, destinationBox_,      selectDestinationButton_,
               switchTimeBox_,      fontButton_,          startMinimizedBox_,
               closeAfterPickBox_,  oneInstanceBox_,      sourceMemo_,
               saveSourceButton_,   reloadSourceButton_,  taglineList_,
               useTaglineButton_,   refreshButton_,       editButton_,
               resultMemo_});
  pickButton_->setFocus();
}

void MainWindow::BuildPickPage() {
  QWidget* page = pickPage_;
  pickButton_ =
      MakeButton(page, "Button4", "Quillo&p", {5, 13, 75, 21}, "Click to select a new tagline");
  // Its caption is also the first tab's.
  pickButton_->setAccessibleName(QStringLiteral("Quillop: pick a new tagline"));
  MakeLabel(page, "Label7", "Click here to pick a new tagline", 96, 17);
  exitButton_ = MakeButton(page, "Button5", "E&xit", {5, 38, 75, 21}, "Quit this program");
  MakeLabel(page, "Label8", "Click here to quit the program", 96, 42);

  QFrame* statusPanel = MakePanel(page, "Panel1", {5, 66, 393, 24});
  // Taglines longer than the panel are cut at its edge.
  auto* status =
      MakeFittedLabel(statusPanel, "LastTagline", "", platform::FittedLabel::Fit::DesignWidth);
  status->SetDesignGeometry({7, 5, 378, 13});
  statusLabel_ = status;
  SetTextColor(statusLabel_, kNavy);

  QFrame* aboutPanel = MakePanel(page, "Panel2", {5, 96, 393, 49});
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
  versionLabel_ =
      MakeFixedLabel(aboutPanel, "Label9", "Quillop", {8, 4, 377, 13}, centred, Qt::AlignHCenter);
  SetTextColor(versionLabel_, kMaroon);
  QLabel* rights = MakeFixedLabel(aboutPanel, "Label10", kAboutRightsNotice, {8, 18, 377, 13},
                                  centred, Qt::AlignHCenter);
  // The panel has no room for the licence; its notice tells it on hover and to screen readers.
  const QString licence =
      QString::fromUtf8(kLicenceStatement.data(), static_cast<qsizetype>(kLicenceStatement.size()))
          .trimmed()
          .replace(QLatin1Char('\n'), QLatin1Char(' '));
  rights->setToolTip(licence);
  rights->setAccessibleDescription(licence);
  // The credit line ends where the mail link begins, so the two read as one line.
  auto* credit = static_cast<platform::FittedLabel*>(
      MakeFixedLabel(aboutPanel, "Label11", kAboutCreditLine, {44, 32, 197, 13},
                     Qt::AlignRight | Qt::AlignTop, Qt::AlignRight));
  credit->setText(credit->text() + QLatin1Char(' '));
  credit->FitToText();

  mailLink_ = new MailLink(platform_, platform_.cursors, aboutPanel);
  ConfigureAboutMailLink(*mailLink_);

  // Last control of the page, so while shown it lies over the buttons and their labels.
  countdownPanel_ = MakePanel(page, "PanelClickClose", {5, 9, 393, 52});
  MakeLabel(countdownPanel_, "Label13", "Quillop picked the tagline below for you and will close",
            8, 12);
  MakeLabel(countdownPanel_, "Label14",
            "in 5 seconds. Press the button to keep this program open !", 8, 26);
  keepOpenButton_ = Make<QToolButton>(countdownPanel_, "SpeedButton1");
  keepOpenButton_->setText(QString::fromLatin1(kKeepOpenCaption).arg(5));
  keepOpenButton_->setGeometry(298, 12, 81, 26);
  keepOpenButton_->setFocusPolicy(Qt::NoFocus);
  countdownPanel_->hide();
}

void MainWindow::BuildSettingsPage() {
  QWidget* page = settingsPage_;
  // The three Select buttons read alike; screen readers tell them apart by what they select.
  const auto fileRow = [page](const char* labelName, const char* caption, const char* boxName,
                              const char* buttonName, const char* buttonText, int y,
                              const char* hint, const char* what) {
    QLabel* label = MakeLabel(page, labelName, caption, 5, y + 4);
    QLineEdit* box = MakeNameBox(page, boxName, {125, y, 193, 21});
    box->setAccessibleName(QStringLiteral("Name of the ") + QString::fromUtf8(what));
    Caption(label, *box);
    QPushButton* button = MakeButton(page, buttonName, buttonText, {323, y, 75, 21}, hint);
    button->setAccessibleName(QStringLiteral("Select the ") + QString::fromUtf8(what));
    return std::pair{box, button};
  };
  std::tie(tagfileBox_, selectTagfileButton_) =
      fileRow("Label1", "F&ile with taglines", "TagfileFilenameBox", "Button1", "Se&lect", 4,
              "Click to select the file with taglines", "file with taglines");
  std::tie(sourceBox_, selectSourceButton_) =
      fileRow("Label2", "So&urce file", "SourceFilenameBox", "Button2", "Sele&ct", 30,
              "Click to select the source file for tagfile", "source file");
  std::tie(destinationBox_, selectDestinationButton_) =
      fileRow("Label3", "&Destination file", "DestinationFilenameBox", "Button3", "S&elect", 56,
              "Click to select the destination file for tagfile", "destination file");
  QLabel* timeLabel = MakeLabel(page, "Label4", "Time &between switching", 5, 85);

  switchTimeBox_ = Make<QComboBox>(page, "SwitchTimeBox");
  switchTimeBox_->setEditable(false);
  switchTimeBox_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                            QStringLiteral("60")});
  switchTimeBox_->setCurrentIndex(-1);
  switchTimeBox_->setGeometry(125, 81, 49, 21);
  switchTimeBox_->setToolTip(QStringLiteral("Select the time between switching taglines"));
  switchTimeBox_->setAccessibleName(QStringLiteral("Time between switching, in minutes"));
  Caption(timeLabel, *switchTimeBox_);

  MakeLabel(page, "Label6", "minutes", 180, 86);
  fontButton_ = MakeButton(page, "Button6", "&Font select", {323, 81, 75, 21},
                           "Click to select font for Source File & Last Result windows");
  // Each check box's caption is the label to its left (above it for the last one).
  struct Check {
    QCheckBox** field;
    const char* name;
    QRect geometry;
    const char* hint;
    const char* labelName;
    const char* caption;
    QPoint labelPlace;
  };
  for (const Check& c : {Check{&startMinimizedBox_,
                               "StartMinimizedBox",
                               {125, 107, 14, 17},
                               "When checked, the program will start minimized",
                               "Label5",
                               "Start &minimized",
                               {5, 109}},
                         Check{&closeAfterPickBox_,
                               "CloseAfterPickBox",
                               {301, 107, 17, 17},
                               "When checked, the program will pick a tagline and then close",
                               "Label12",
                               "&Pick, then close",
                               {217, 109}},
                         Check{&oneInstanceBox_,
                               "OneInstanceBox",
                               {301, 125, 17, 17},
                               "When checked, only one copy of Quillop can be started",
                               "Label15",
                               "&Allow one copy of Quillop at a time",
                               {112, 127}}}) {
    QLabel* label = MakeLabel(page, c.labelName, c.caption, c.labelPlace.x(), c.labelPlace.y());
    *c.field = MakeCheckBox(page, c.name, c.geometry, c.hint);
    Caption(label, **c.field);
  }
}

void MainWindow::BuildSourcePage() {
  QWidget* page = sourcePage_;
  sourceMemo_ = MakeMemo(page, "SourceMemo", {3, 5, 393, 113});
  sourceMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sourceMemo_->setAccessibleName(QStringLiteral("Source file contents"));
  saveSourceButton_ =
      MakeButton(page, "SaveButton", "S&ave", {5, 124, 75, 21}, "Click to save the source file");
  reloadSourceButton_ = MakeButton(page, "Button8", "Re&load", {88, 124, 75, 21});
  sourceNotSavedLabel_ = MakeLabel(page, "SourceNotSavedLabel", kSourceNotSaved, 171, 128);
  SetTextColor(sourceNotSavedLabel_, kMaroon);
  sourceNotSavedLabel_->hide();
}

void MainWindow::BuildTaglinesPage() {
  QWidget* page = taglinesPage_;
  taglineList_ = Make<QListView>(page, "ListBoxManual");
  taglineList_->setGeometry(kTaglineListPlace);
  taglineList_->setSelectionMode(QAbstractItemView::SingleSelection);
  taglineList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  taglineList_->setUniformItemSizes(true);
  taglineList_->setTextElideMode(Qt::ElideNone);
  taglineList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  taglineModel_ = new TaglineListModel(taglineList_);
  taglineList_->setModel(taglineModel_);
  taglineList_->setAccessibleName(QStringLiteral("Taglines to choose from"));

  useTaglineButton_ =
      MakeButton(page, "Button7", "Sele&ct", {5, 124, 70, 21}, "Click to use the selected tagline");
  useTaglineButton_->setAccessibleName(QStringLiteral("Use the selected tagline"));
  refreshButton_ = MakeButton(page, "Button10", "Re&fresh", {79, 124, 70, 21},
                              "Click to read the tagline file again");
  editButton_ = MakeButton(page, "Button9", "&Edit", {153, 124, 75, 21});
  tagCountLabel_ = MakeLabel(page, "NumberOfTagsLabel", "Total taglines: 0", 297, 128);

  // Created after the count label and opaque, so while shown it covers it. It keeps its right
  // edge where the design has it and grows to the left when the font needs more room.
  capWarning_ =
      MakeFixedLabel(page, "Warning32000", "Only 32.000 taglines shown !", {259, 128, 136, 13},
                     Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight);
  SetTextColor(capWarning_, kMaroon);
  capWarning_->setAutoFillBackground(true);
  capWarning_->hide();
}

void MainWindow::BuildResultPage() {
  resultMemo_ = MakeMemo(resultPage_, "LastResultMemo", {3, 5, 393, 138});
  resultMemo_->setReadOnly(true);
  resultMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultMemo_->setAccessibleName(QStringLiteral("Last result contents"));
}

}  // namespace quillop

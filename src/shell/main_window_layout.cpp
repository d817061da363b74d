// The main window's controls: names, kinds, texts, hints, places and tab order.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <initializer_list>

#include "components/about_mail_link.h"
#include "components/about_texts.h"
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
       {Sheet{&pickPage_, "TabSheet1", "Quillop"}, Sheet{&settingsPage_, "TabSheet2", "Settings"},
        Sheet{&sourcePage_, "TabSheet3", "Source file"},
        Sheet{&taglinesPage_, "TabSheet4", "Taglines"},
        Sheet{&resultPage_, "TabSheet5", "Last result"}}) {
    *s.field = new QWidget;
    (*s.field)->setObjectName(QLatin1String(s.name));
    pages_->addTab(*s.field, QString::fromUtf8(s.caption));
  }
  pages_->setCurrentWidget(pickPage_);

  BuildPickPage();
  BuildSettingsPage();
  BuildSourcePage();
  BuildTaglinesPage();
  BuildResultPage();
  platform::SetFontOnWidgets(*this, DesignFont());
}

void MainWindow::BuildPickPage() {
  QWidget* page = pickPage_;
  pickButton_ =
      MakeButton(page, "Button4", "Quillop", {5, 13, 75, 21}, "Click to select a new tagline");
  MakeLabel(page, "Label7", "Click here to pick a new tagline", 96, 17);
  exitButton_ = MakeButton(page, "Button5", "Exit", {5, 38, 75, 21}, "Quit this program");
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
  keepOpenButton_->setText(QStringLiteral("Keep open (5)"));
  keepOpenButton_->setGeometry(298, 12, 81, 26);
  keepOpenButton_->setFocusPolicy(Qt::NoFocus);
  countdownPanel_->hide();

  SetTabOrder({exitButton_, pickButton_});
}

void MainWindow::BuildSettingsPage() {
  QWidget* page = settingsPage_;
  MakeLabel(page, "Label1", "File with taglines", 5, 8);
  tagfileBox_ = MakeNameBox(page, "TagfileFilenameBox", {125, 4, 193, 21});
  selectTagfileButton_ = MakeButton(page, "Button1", "Select", {323, 4, 75, 21},
                                    "Click to select the file with taglines");
  MakeLabel(page, "Label2", "Source file", 5, 34);
  sourceBox_ = MakeNameBox(page, "SourceFilenameBox", {125, 30, 193, 21});
  selectSourceButton_ = MakeButton(page, "Button2", "Select", {323, 30, 75, 21},
                                   "Click to select the source file for tagfile");
  MakeLabel(page, "Label3", "Destination file", 5, 60);
  destinationBox_ = MakeNameBox(page, "DestinationFilenameBox", {125, 56, 193, 21});
  selectDestinationButton_ = MakeButton(page, "Button3", "Select", {323, 56, 75, 21},
                                        "Click to select the destination file for tagfile");
  MakeLabel(page, "Label4", "Time between switching", 5, 85);

  switchTimeBox_ = Make<QComboBox>(page, "SwitchTimeBox");
  switchTimeBox_->setEditable(false);
  switchTimeBox_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                            QStringLiteral("60")});
  switchTimeBox_->setCurrentIndex(-1);
  switchTimeBox_->setGeometry(125, 81, 49, 21);
  switchTimeBox_->setToolTip(QStringLiteral("Select the time between switching taglines"));

  MakeLabel(page, "Label6", "minutes", 180, 86);
  fontButton_ = MakeButton(page, "Button6", "Font select", {323, 81, 75, 21},
                           "Click to select font for Source File & Last Result windows");
  MakeLabel(page, "Label5", "Start minimized", 5, 109);
  startMinimizedBox_ = MakeCheckBox(page, "StartMinimizedBox", {125, 107, 14, 17},
                                    "When checked, the program will start minimized");
  MakeLabel(page, "Label12", "Pick, then close", 217, 109);
  closeAfterPickBox_ = MakeCheckBox(page, "CloseAfterPickBox", {301, 107, 17, 17},
                                    "When checked, the program will pick a tagline and then close");
  MakeLabel(page, "Label15", "Allow one copy of Quillop at a time", 112, 127);
  oneInstanceBox_ = MakeCheckBox(page, "OneInstanceBox", {301, 125, 17, 17},
                                 "When checked, only one copy of Quillop can be started");

  SetTabOrder({tagfileBox_, sourceBox_, destinationBox_, switchTimeBox_, startMinimizedBox_,
               selectTagfileButton_, selectSourceButton_, selectDestinationButton_, fontButton_,
               closeAfterPickBox_, oneInstanceBox_});
}

void MainWindow::BuildSourcePage() {
  QWidget* page = sourcePage_;
  sourceMemo_ = MakeMemo(page, "SourceMemo", {3, 5, 393, 113});
  sourceMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  saveSourceButton_ =
      MakeButton(page, "SaveButton", "Save", {5, 124, 75, 21}, "Click to save the source file");
  reloadSourceButton_ = MakeButton(page, "Button8", "Reload", {88, 124, 75, 21});
  sourceNotSavedLabel_ = MakeLabel(page, "SourceNotSavedLabel", kSourceNotSaved, 171, 128);
  SetTextColor(sourceNotSavedLabel_, kMaroon);
  sourceNotSavedLabel_->hide();
  SetTabOrder({sourceMemo_, saveSourceButton_, reloadSourceButton_});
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

  useTaglineButton_ =
      MakeButton(page, "Button7", "Select", {5, 124, 70, 21}, "Click to use the selected tagline");
  refreshButton_ = MakeButton(page, "Button10", "Refresh", {79, 124, 70, 21},
                              "Click to read the tagline file again");
  editButton_ = MakeButton(page, "Button9", "Edit", {153, 124, 75, 21});
  tagCountLabel_ = MakeLabel(page, "NumberOfTagsLabel", "Total taglines: 0", 297, 128);

  // Created after the count label and opaque, so while shown it covers it. It keeps its right
  // edge where the design has it and grows to the left when the font needs more room.
  capWarning_ =
      MakeFixedLabel(page, "Warning32000", "Only 32.000 taglines shown !", {259, 128, 136, 13},
                     Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight);
  SetTextColor(capWarning_, kMaroon);
  capWarning_->setAutoFillBackground(true);
  capWarning_->hide();

  SetTabOrder({taglineList_, useTaglineButton_, refreshButton_, editButton_});
}

void MainWindow::BuildResultPage() {
  resultMemo_ = MakeMemo(resultPage_, "LastResultMemo", {3, 5, 393, 138});
  resultMemo_->setReadOnly(true);
  resultMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace quillop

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
#include <algorithm>
#include <initializer_list>

#include "components/about_mail_link.h"
#include "components/about_texts.h"
#include "shell/main_form.h"
#include "shell/main_form_list_model.h"
#include "shell/main_form_style.h"

namespace quillop {
namespace {

// Makes a W as a child of parent, which then deletes it, and stores name as its objectName. W must
// have a constructor that takes just the parent.
template <typename W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// Labels draw with the WindowText role and text entry widgets with Text, so both are set. The
// palette is a copy and has no effect until it is handed back.
void SetTextColor(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  w->setPalette(p);
}

// An auto-sized label: its size follows its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = Make<QLabel>(parent, name);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(text));
  label->move(x, y);
  // Sizes the label once, for the text and font of this moment. Code that changes the text later
  // must call adjustSize again, as SetNumberOfTagsLabel does.
  label->adjustSize();
  return label;
}

// A label of fixed size that clips its text.
QLabel* MakeFixedLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
  auto* label = Make<QLabel>(parent, name);
  // Keeps Qt from reading the text as rich text. This matters for LastTagline, whose text comes
  // from outside the program: a tagline containing tags is shown as it was written.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(text));
  label->setGeometry(geometry);
  return label;
}

// A null hint, the default, leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry,
                        const char* hint = nullptr) {
  auto* button = Make<QPushButton>(parent, name);
  button->setText(QString::fromUtf8(text));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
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

// Read-only stops typing, not setText, so code can still fill the box, and the user can still
// select and copy the path.
QLineEdit* MakeNameBox(QWidget* parent, const char* name, QRect geometry) {
  auto* box = Make<QLineEdit>(parent, name);
  box->setReadOnly(true);
  box->setGeometry(geometry);
  return box;
}

// The box carries no text of its own. Its caption is a separate label beside it, so clicking the
// caption does not toggle the box.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect geometry, const char* hint) {
  auto* box = Make<QCheckBox>(parent, name);
  box->setGeometry(geometry);
  box->setToolTip(QString::fromUtf8(hint));
  return box;
}

// Each line stays on one row however long it is, with no horizontal scroll bar. The vertical bar
// is left to the caller, and both callers set it.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, QRect geometry) {
  auto* memo = Make<QPlainTextEdit>(parent, name);
  memo->setGeometry(geometry);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

// Links each widget to the one before it: {A, B, C} gives A to B, then B to C. The pairs must be
// set in this order, and the widgets must already be in the same window. A chain of one makes no
// call.
void SetTabOrder(std::initializer_list<QWidget*> chain) {
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace

// Must run before anything uses the control fields, which are null until then. The sheets come
// first because the page builders use them as parents.
void TMainForm::BuildLayout() {
  // Child widgets inherit this font, so it is set before any label is measured by adjustSize or
  // sizeHint.
  setFont(DesignFont());
  // With CustomizeWindowHint the title bar gets just what is listed: a title and a close button,
  // no minimize or maximize. setWindowFlags hides a window that is already visible, so this
  // belongs before the first show.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(409, 178);

  PageControl1 = Make<QTabWidget>(this, "PageControl1");
  PageControl1->setGeometry(0, 0, 409, 177);
  PageControl1->setUsesScrollButtons(false);
  // Holds the address of the member, so one loop can create each page and fill its field. The list
  // order is the order of the tabs.
  struct Sheet {
    QWidget** field;
    const char* name;
    const char* caption;
  };
  for (const Sheet& s :
       {Sheet{&TabSheet1, "TabSheet1", "Quillop"}, Sheet{&TabSheet2, "TabSheet2", "Settings"},
        Sheet{&TabSheet3, "TabSheet3", "Source file"}, Sheet{&TabSheet4, "TabSheet4", "Taglines"},
        Sheet{&TabSheet5, "TabSheet5", "Last result"}}) {
    *s.field = new QWidget;
    (*s.field)->setObjectName(QLatin1String(s.name));
    // The page was created without a parent; addTab hands it to the tab widget, which owns it from
    // here on.
    PageControl1->addTab(*s.field, QString::fromUtf8(s.caption));
  }
  PageControl1->setCurrentWidget(TabSheet1);

  BuildPickPage();
  BuildSettingsPage();
  BuildSourcePage();
  BuildTaglinesPage();
  BuildResultPage();
}

// Siblings created later lie on top of earlier ones, so the order of creation matters on this
// page. Controls inside a panel are placed relative to that panel, not to the page.
void TMainForm::BuildPickPage() {
  QWidget* page = TabSheet1;
  Button4 =
      MakeButton(page, "Button4", "Quillop", {5, 13, 75, 21}, "Click to select a new tagline");
  Label7 = MakeLabel(page, "Label7", "Click here to pick a new tagline", 96, 17);
  Button5 = MakeButton(page, "Button5", "Exit", {5, 38, 75, 21}, "Quit this program");
  Label8 = MakeLabel(page, "Label8", "Click here to quit the program", 96, 42);

  Panel1 = MakePanel(page, "Panel1", {5, 66, 393, 24});
  // Measured from the corner of Panel1, so on the page the label starts at 5 + 7 = 12 across and
  // 66 + 5 = 71 down.
  LastTagline = MakeFixedLabel(Panel1, "LastTagline", "", {7, 5, 378, 13});
  SetTextColor(LastTagline, kNavy);

  Panel2 = MakePanel(page, "Panel2", {5, 96, 393, 49});
  Label9 = MakeFixedLabel(Panel2, "Label9", "Quillop", {8, 4, 377, 13});
  Label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetTextColor(Label9, kMaroon);
  Label10 = MakeFixedLabel(Panel2, "Label10", kAboutRightsNotice, {8, 18, 377, 13});
  Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The credit line ends where the mail link begins, so the two read as one line.
  Label11 = MakeFixedLabel(Panel2, "Label11", kAboutCreditLine, {44, 32, 197, 13});
  Label11->setText(Label11->text() + QLatin1Char(' '));
  // Right alignment ties the end of the text to x = 44 + 197 = 241 in Panel2, whatever the font
  // makes of its width.
  Label11->setAlignment(Qt::AlignRight | Qt::AlignTop);

  // Built directly because Make passes only a parent, while this constructor also takes the
  // platform and its cursor table.
  Mailit = new TMailit(platform_, platform_.cursors, Panel2);
  ConfigureAboutMailLink(*Mailit);

  // Last control of the page, so while shown it lies over the buttons and their labels.
  PanelClickClose = MakePanel(page, "PanelClickClose", {5, 9, 393, 52});
  Label13 = MakeLabel(PanelClickClose, "Label13",
                      "Quillop picked the tagline below for you and will close", 8, 12);
  Label14 = MakeLabel(PanelClickClose, "Label14",
                      "in 5 seconds. Press the button to keep this program open !", 8, 26);
  SpeedButton1 = Make<QToolButton>(PanelClickClose, "SpeedButton1");
  // The 5 here and in Label14 matches the value CloseCountdown starts from; a different start
  // value needs both texts changed.
  SpeedButton1->setText(QStringLiteral("Keep open (5)"));
  SpeedButton1->setGeometry(298, 12, 81, 26);
  // The button takes no keyboard focus: Tab skips it, and a click leaves the focus where it was.
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  // Without this the panel would appear together with the page. While shown it spans y 9 to 61 and
  // so keeps the mouse from Button4 (13 to 34) and Button5 (38 to 59).
  PanelClickClose->hide();

  SetTabOrder({Button5, Button4});
}

// The three file rows are 26 pixels apart, at y 4, 30 and 56, and each label sits 4 pixels below
// the top of its box. The boxes start empty.
void TMainForm::BuildSettingsPage() {
  QWidget* page = TabSheet2;
  Label1 = MakeLabel(page, "Label1", "File with taglines", 5, 8);
  TagfileFilenameBox = MakeNameBox(page, "TagfileFilenameBox", {125, 4, 193, 21});
  Button1 = MakeButton(page, "Button1", "Select", {323, 4, 75, 21},
                       "Click to select the file with taglines");
  Label2 = MakeLabel(page, "Label2", "Source file", 5, 34);
  SourceFilenameBox = MakeNameBox(page, "SourceFilenameBox", {125, 30, 193, 21});
  Button2 = MakeButton(page, "Button2", "Select", {323, 30, 75, 21},
                       "Click to select the source file for tagfile");
  Label3 = MakeLabel(page, "Label3", "Destination file", 5, 60);
  DestinationFilenameBox = MakeNameBox(page, "DestinationFilenameBox", {125, 56, 193, 21});
  Button3 = MakeButton(page, "Button3", "Select", {323, 56, 75, 21},
                       "Click to select the destination file for tagfile");
  Label4 = MakeLabel(page, "Label4", "Time between switching", 5, 85);

  SwitchTimeBox = Make<QComboBox>(page, "SwitchTimeBox");
  SwitchTimeBox->setEditable(false);
  // Index and minutes agree only up to item 5. Item 6 means 10 minutes and item 9 means 60, so the
  // index has to be mapped to minutes, and a change to this list must be matched by that mapping.
  SwitchTimeBox->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                           QStringLiteral("60")});
  // Adding items to an empty combo box selects the first one. This clears that choice, so the box
  // stays blank until a time is selected.
  SwitchTimeBox->setCurrentIndex(-1);
  SwitchTimeBox->setGeometry(125, 81, 49, 21);
  SwitchTimeBox->setToolTip(QStringLiteral("Select the time between switching taglines"));

  Label6 = MakeLabel(page, "Label6", "minutes", 180, 86);
  Button6 = MakeButton(page, "Button6", "Font select", {323, 81, 75, 21},
                       "Click to select font for Source File & Last Result windows");
  Label5 = MakeLabel(page, "Label5", "Start minimized", 5, 109);
  StartMinimizedBox = MakeCheckBox(page, "StartMinimizedBox", {125, 107, 14, 17},
                                   "When checked, the program will start minimized");
  Label12 = MakeLabel(page, "Label12", "Pick, then close", 217, 109);
  CloseAfterPickBox = MakeCheckBox(page, "CloseAfterPickBox", {301, 107, 17, 17},
                                   "When checked, the program will pick a tagline and then close");
  Label15 = MakeLabel(page, "Label15", "Allow one copy of Quillop at a time", 112, 127);
  OneInstanceBox = MakeCheckBox(page, "OneInstanceBox", {301, 125, 17, 17},
                                "When checked, only one copy of Quillop can be started");

  // Creation order would alternate between name boxes and their Select buttons. This chain visits
  // the name boxes, the time list and the first check box, then the four buttons, then the other
  // two check boxes.
  SetTabOrder({TagfileFilenameBox, SourceFilenameBox, DestinationFilenameBox, SwitchTimeBox,
               StartMinimizedBox, Button1, Button2, Button3, Button6, CloseAfterPickBox,
               OneInstanceBox});
}

void TMainForm::BuildSourcePage() {
  QWidget* page = TabSheet3;
  SourceMemo = MakeMemo(page, "SourceMemo", {3, 5, 393, 113});
  // A bar that is always there keeps the width of the text area the same as the text grows.
  SourceMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SaveButton =
      MakeButton(page, "SaveButton", "Save", {5, 124, 75, 21}, "Click to save the source file");
  Button8 = MakeButton(page, "Button8", "Reload", {88, 124, 75, 21});
  SetTabOrder({SourceMemo, SaveButton, Button8});
}

void TMainForm::BuildTaglinesPage() {
  QWidget* page = TabSheet4;
  ListBoxManual = Make<QListView>(page, "ListBoxManual");
  ListBoxManual->setGeometry(3, 5, 393, 113);
  // At most one row can be selected, which lets TaglineListSelection return a single index.
  ListBoxManual->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click must not open an in-place editor, as it is handled by ListBoxManualDblClick.
  ListBoxManual->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view measures one entry and uses its size for the others, which keeps long lists quick. It
  // holds only while all entries have the same height.
  ListBoxManual->setUniformItemSizes(true);
  ListBoxManual->setTextElideMode(Qt::ElideNone);
  ListBoxManual->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  taglineModel_ = new TaglineListModel(ListBoxManual);
  // setModel gives the view a new selection model, so connections to selectionModel() have to be
  // made after this line.
  ListBoxManual->setModel(taglineModel_);

  Button7 =
      MakeButton(page, "Button7", "Select", {5, 124, 70, 21}, "Click to use the selected tagline");
  Button10 = MakeButton(page, "Button10", "Refresh", {79, 124, 70, 21},
                        "Click to use the selected tagline");
  Button9 = MakeButton(page, "Button9", "Edit", {153, 124, 75, 21});
  NumberOfTagsLabel = MakeLabel(page, "NumberOfTagsLabel", "Total taglines: 0", 297, 128);

  // Created after the count label and opaque, so while shown it covers it. It keeps its right
  // edge where the design has it and grows to the left when the font needs more room.
  Warning32000 = MakeFixedLabel(page, "Warning32000", "Only 32.000 taglines shown !", {});
  SetTextColor(Warning32000, kMaroon);
  Warning32000->setAutoFillBackground(true);
  // The label was created with an empty rectangle because its width is known only here, once text
  // and font are set. 136 is the least width.
  const int width = std::max(136, Warning32000->sizeHint().width());
  // The right edge is 259 + 136 = 395. With a width of 150 the label starts at 245 and still ends
  // at 395.
  Warning32000->setGeometry(259 + 136 - width, 128, width, 13);
  Warning32000->hide();

  SetTabOrder({ListBoxManual, Button7, Button10, Button9});
}

void TMainForm::BuildResultPage() {
  LastResultMemo = MakeMemo(TabSheet5, "LastResultMemo", {3, 5, 393, 138});
  // Read-only binds the user alone; SetLastResultMemoText still replaces the text.
  LastResultMemo->setReadOnly(true);
  // With both bars off, text beyond the visible area is still reached with the mouse wheel.
  LastResultMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace quillop

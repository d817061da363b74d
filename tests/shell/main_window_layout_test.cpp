// The main window's controls against the design: names, kinds, parents, places, texts,
// hints, tab order, and that every text fits its control.

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "main_window_fixture.h"
#include "platform/qt/caption_label.h"
#include "text_fit.h"

namespace quillop::testing {
namespace {

constexpr int kAutoSize = -1;  // width and height follow the text

struct ControlRow {
  const char* name;
  const char* kind;
  const char* parent;
  QRect geometry;  // width kAutoSize: only the position is fixed
  const char* text;
  const char* hint;  // nullptr: no hint at all
};

// The hint of the about panel's rights notice, in the words of --version and the README.
constexpr const char* kLicence =
    "The sources of Quillop are under the MIT licence. The quillop program links QScintilla, "
    "which is under the GPL-3, and is therefore distributed under the GPL-3; the quillop-pick "
    "program does not link QScintilla and is distributed under the MIT licence.";

const ControlRow kControls[] = {
    {"PageControl1", "QTabWidget", "MainForm", {0, 0, 409, 177}, nullptr, nullptr},
    // Tab 1
    {"Button4",
     "QPushButton",
     "TabSheet1",
     {5, 13, 75, 21},
     "Quillop",
     "Click to select a new tagline"},
    {"Label7",
     "QLabel",
     "TabSheet1",
     {96, 17, kAutoSize, 0},
     "Click here to pick a new tagline",
     nullptr},
    {"Button5", "QPushButton", "TabSheet1", {5, 38, 75, 21}, "Exit", "Quit this program"},
    {"Label8",
     "QLabel",
     "TabSheet1",
     {96, 42, kAutoSize, 0},
     "Click here to quit the program",
     nullptr},
    {"Panel1", "QFrame", "TabSheet1", {5, 66, 393, 24}, nullptr, nullptr},
    {"LastTagline", "QLabel", "Panel1", {7, 5, 378, 13}, "", nullptr},
    {"Panel2", "QFrame", "TabSheet1", {5, 96, 393, 49}, nullptr, nullptr},
    {"Label9", "QLabel", "Panel2", {8, 4, 377, 13}, "Quillop", nullptr},
    {"Label10", "QLabel", "Panel2", {8, 18, 377, 13}, nullptr, kLicence},
    {"Label11", "QLabel", "Panel2", {44, 32, 197, 13}, nullptr, nullptr},
    // The mail link sizes itself to its address.
    {"Mailit",
     "quillop::MailLink",
     "Panel2",
     {242, 32, kAutoSize, 0},
     nullptr,
     "Click here to send the author an e-mail"},
    {"PanelClickClose", "QFrame", "TabSheet1", {5, 9, 393, 52}, nullptr, nullptr},
    {"Label13",
     "QLabel",
     "PanelClickClose",
     {8, 12, kAutoSize, 0},
     "Quillop picked the tagline below for you and will close",
     nullptr},
    {"Label14",
     "QLabel",
     "PanelClickClose",
     {8, 26, kAutoSize, 0},
     "in 5 seconds. Press the button to keep this program open !",
     nullptr},
    {"SpeedButton1", "QToolButton", "PanelClickClose", {298, 12, 81, 26}, "Keep open (5)", nullptr},
    // Tab 2
    {"Label1", "QLabel", "TabSheet2", {5, 8, kAutoSize, 0}, "File with taglines", nullptr},
    {"TagfileFilenameBox", "QLineEdit", "TabSheet2", {125, 4, 193, 21}, "", nullptr},
    {"Button1",
     "QPushButton",
     "TabSheet2",
     {323, 4, 75, 21},
     "Select",
     "Click to select the file with taglines"},
    {"Label2", "QLabel", "TabSheet2", {5, 34, kAutoSize, 0}, "Source file", nullptr},
    {"SourceFilenameBox", "QLineEdit", "TabSheet2", {125, 30, 193, 21}, "", nullptr},
    {"Button2",
     "QPushButton",
     "TabSheet2",
     {323, 30, 75, 21},
     "Select",
     "Click to select the source file for tagfile"},
    {"Label3", "QLabel", "TabSheet2", {5, 60, kAutoSize, 0}, "Destination file", nullptr},
    {"DestinationFilenameBox", "QLineEdit", "TabSheet2", {125, 56, 193, 21}, "", nullptr},
    {"Button3",
     "QPushButton",
     "TabSheet2",
     {323, 56, 75, 21},
     "Select",
     "Click to select the destination file for tagfile"},
    {"Label4", "QLabel", "TabSheet2", {5, 85, kAutoSize, 0}, "Time between switching", nullptr},
    {"SwitchTimeBox",
     "QComboBox",
     "TabSheet2",
     {125, 81, 49, 21},
     nullptr,
     "Select the time between switching taglines"},
    {"Label6", "QLabel", "TabSheet2", {180, 86, kAutoSize, 0}, "minutes", nullptr},
    {"Button6",
     "QPushButton",
     "TabSheet2",
     {323, 81, 75, 21},
     "Font select",
     "Click to select font for Source File & Last Result windows"},
    {"Label5", "QLabel", "TabSheet2", {5, 109, kAutoSize, 0}, "Start minimized", nullptr},
    {"StartMinimizedBox",
     "QCheckBox",
     "TabSheet2",
     {125, 107, 14, 17},
     "",
     "When checked, the program will start minimized"},
    {"Label12", "QLabel", "TabSheet2", {217, 109, kAutoSize, 0}, "Pick, then close", nullptr},
    {"CloseAfterPickBox",
     "QCheckBox",
     "TabSheet2",
     {301, 107, 17, 17},
     "",
     "When checked, the program will pick a tagline and then close"},
    {"Label15",
     "QLabel",
     "TabSheet2",
     {112, 127, kAutoSize, 0},
     "Allow one copy of Quillop at a time",
     nullptr},
    {"OneInstanceBox",
     "QCheckBox",
     "TabSheet2",
     {301, 125, 17, 17},
     "",
     "When checked, only one copy of Quillop can be started"},
    // Tab 3
    {"SourceMemo", "QPlainTextEdit", "TabSheet3", {3, 5, 393, 113}, "", nullptr},
    {"SaveButton",
     "QPushButton",
     "TabSheet3",
     {5, 124, 75, 21},
     "Save",
     "Click to save the source file"},
    {"Button8", "QPushButton", "TabSheet3", {88, 124, 75, 21}, "Reload", nullptr},
    // Tab 4
    {"ListBoxManual", "QListView", "TabSheet4", {3, 5, 393, 113}, nullptr, nullptr},
    {"Button7",
     "QPushButton",
     "TabSheet4",
     {5, 124, 70, 21},
     "Select",
     "Click to use the selected tagline"},
    {"Button10",
     "QPushButton",
     "TabSheet4",
     {79, 124, 70, 21},
     "Refresh",
     "Click to read the tagline file again"},
    {"Button9", "QPushButton", "TabSheet4", {153, 124, 75, 21}, "Edit", nullptr},
    {"NumberOfTagsLabel",
     "QLabel",
     "TabSheet4",
     {297, 128, kAutoSize, 0},
     "Total taglines: 0",
     nullptr},
    // Tab 5
    {"LastResultMemo", "QPlainTextEdit", "TabSheet5", {3, 5, 393, 138}, "", nullptr},
};

// The text as shown: a mnemonic's "&" is not (on a label only with a buddy).
QString TextOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w))
    return label->buddy() ? platform::WithoutMnemonic(label->text()) : label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w))
    return platform::WithoutMnemonic(button->text());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  return {};
}

class MainWindowLayoutTest : public ShellTest {
 protected:
  void SetUp() override { CreateWindows(/*runFormCreate=*/false); }

  // The list read from a tagline file of these bytes.
  void ReadTaglines(const std::string& bytes) {
    WriteFile("tags.txt", bytes);
    settings.Tagfile = Path("tags.txt");
    form->ReadTaglines();
  }
  // As many taglines as the list holds: the count at its widest and the warning shown.
  void ReadFullList() {
    std::string bytes;
    for (int i = 0; i < kTaglineListCap; ++i) bytes += "t\r\n";
    ReadTaglines(bytes);
  }
};

TEST_F(MainWindowLayoutTest, EveryControlHasItsNameKindParentPlaceTextAndHint) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    auto* w = form->findChild<QWidget*>(QLatin1String(row.name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(), row.parent);
    if (row.geometry.width() == kAutoSize) {
      EXPECT_EQ(w->pos(), row.geometry.topLeft());
      EXPECT_EQ(w->size(), w->sizeHint()) << "sized to its text";
    } else {
      EXPECT_EQ(w->geometry(), row.geometry);
    }
    if (row.text) {
      EXPECT_EQ(TextOf(w).toStdString(), row.text);
    }
    EXPECT_EQ(w->toolTip().toStdString(), row.hint ? row.hint : "");
  }
}

TEST_F(MainWindowLayoutTest, TabsComeInOrderWithTheFirstActive) {
  struct Tab {
    const char* sheet;
    const char* caption;
  };
  const Tab tabs[] = {{"TabSheet1", "Quillop"},
                      {"TabSheet2", "Settings"},
                      {"TabSheet3", "Source file"},
                      {"TabSheet4", "Taglines"},
                      {"TabSheet5", "Last result"}};
  ASSERT_EQ(Tabs()->count(), 5);
  form->show();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(tabs[i].sheet);
    EXPECT_EQ(Tabs()->widget(i)->objectName().toStdString(), tabs[i].sheet);
    EXPECT_EQ(platform::WithoutMnemonic(Tabs()->tabText(i)).toStdString(), tabs[i].caption);
    // One row of tabs, all in view.
    EXPECT_TRUE(Tabs()->tabBar()->rect().contains(Tabs()->tabBar()->tabRect(i)));
  }
  EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet1"));
}

TEST_F(MainWindowLayoutTest, EveryControlLiesWithinItsPage) {
  form->show();
  for (QWidget* sheet :
       {Find<QWidget>("TabSheet1"), Find<QWidget>("TabSheet2"), Find<QWidget>("TabSheet3"),
        Find<QWidget>("TabSheet4"), Find<QWidget>("TabSheet5")}) {
    Tabs()->setCurrentWidget(sheet);
    for (QObject* child : sheet->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w) continue;
      SCOPED_TRACE(w->objectName().toStdString());
      EXPECT_TRUE(sheet->rect().contains(w->geometry()))
          << "page " << sheet->width() << "x" << sheet->height();
    }
  }
}

// Run again at each desktop scale factor, each in a process of its own (see CMakeLists.txt).
TEST_F(MainWindowLayoutTest, NoTextIsClipped) {
  ExpectDrawnAtTheRequestedScale(*form);
  ReadFullList();
  Find<QLabel>("Label9")->setText(QString::fromUtf8("Quillop 1.60\u00df1"));
  form->show();
  ExpectNoTextClipped(*form);
  // Labels that read as one line with their neighbour must not run into it.
  EXPECT_LE(Find<QLabel>("Label13")->geometry().right(), Find<QToolButton>("SpeedButton1")->x());
  EXPECT_LE(Find<QLabel>("Label14")->geometry().right(), Find<QToolButton>("SpeedButton1")->x());
  EXPECT_LE(Find<QLabel>("Label4")->geometry().right(), Find<QComboBox>("SwitchTimeBox")->x());
  EXPECT_LE(Find<QLabel>("Label15")->geometry().right(), Find<QCheckBox>("OneInstanceBox")->x());
  EXPECT_LE(Find<QLabel>("Label12")->geometry().right(), Find<QCheckBox>("CloseAfterPickBox")->x());
  EXPECT_LT(Find<QLabel>("Label11")->geometry().right(), Find<MailLink>("Mailit")->x());
  EXPECT_TRUE(Find<QLabel>("Label11")->alignment() & Qt::AlignRight)
      << "its text ends at the mail link";
}

// The application style sheet for one test; none again afterwards.
class AppStyleSheet {
 public:
  explicit AppStyleSheet(const char* sheet) { qApp->setStyleSheet(QString::fromUtf8(sheet)); }
  ~AppStyleSheet() { qApp->setStyleSheet({}); }
  AppStyleSheet(const AppStyleSheet&) = delete;
  AppStyleSheet& operator=(const AppStyleSheet&) = delete;
};

TEST_F(MainWindowLayoutTest, NoTextIsClippedUnderAStyleSheet) {
  ReadFullList();
  // A rule for one kind of widget stops the window's font from reaching it.
  for (const char* sheet :
       {"QLabel { padding: 1px }", "QLabel { border: 1px solid gray; padding: 2px }",
        "QLabel { font-size: 13px }", "QWidget { font-weight: bold }",
        "QLabel { font-family: serif; font-size: 12px }", "QCheckBox { spacing: 6px }"}) {
    SCOPED_TRACE(sheet);
    AppStyleSheet style(sheet);
    form->show();
    for (int i = 0; i < Tabs()->count(); ++i) Tabs()->setCurrentIndex(i);
    ExpectNoTextClipped(*form);
    // A rule without a font leaves the design font on every control.
    if (std::string(sheet).find("font") == std::string::npos) {
      for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->objectName() == "Mailit") continue;
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 11) << label->objectName().toStdString();
      }
    }
  }
  ExpectNoTextClipped(*form);
}

TEST_F(MainWindowLayoutTest, FocusMovesInReadingOrderOnEachPage) {
  struct Chain {
    QWidget* page;
    std::vector<const char*> order;
  };
  const Chain chains[] = {
      // Reading order: row by row, left to right.
      {Find<QWidget>("TabSheet1"), {"Button4", "Button5"}},
      {Find<QWidget>("TabSheet2"),
       {"TagfileFilenameBox", "Button1", "SourceFilenameBox", "Button2", "DestinationFilenameBox",
        "Button3", "SwitchTimeBox", "Button6", "StartMinimizedBox", "CloseAfterPickBox",
        "OneInstanceBox"}},
      {Find<QWidget>("TabSheet3"), {"SourceMemo", "SaveButton", "Button8"}},
      {Find<QWidget>("TabSheet4"), {"ListBoxManual", "Button7", "Button10", "Button9"}},
      {Find<QWidget>("TabSheet5"), {"LastResultMemo"}},
  };
  for (const Chain& chain : chains) {
    SCOPED_TRACE(chain.page->objectName().toStdString());
    std::vector<std::string> seen;
    QWidget* first = form->findChild<QWidget*>(QLatin1String(chain.order.front()));
    QWidget* w = first;
    do {
      if (w->parentWidget() == chain.page && (w->focusPolicy() & Qt::TabFocus)) {
        seen.push_back(w->objectName().toStdString());
      }
      w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(seen, std::vector<std::string>(chain.order.begin(), chain.order.end()));
  }
  EXPECT_EQ(Find<QToolButton>("SpeedButton1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowLayoutTest, WindowIsAFixedDialogWithACloseBoxOnly) {
  EXPECT_TRUE(form->isWindow());
  EXPECT_FALSE(form->isVisible()) << "created hidden";
  EXPECT_EQ(form->minimumSize(), QSize(409, 178));
  EXPECT_EQ(form->maximumSize(), QSize(409, 178));
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// The about panel has no line for the licence: the rights notice tells it on hover (its hint)
// and to screen readers.
TEST_F(MainWindowLayoutTest, RightsNoticeTellsTheLicenceToScreenReaders) {
  EXPECT_EQ(Find<QLabel>("Label10")->accessibleDescription().toStdString(), kLicence);
}

TEST_F(MainWindowLayoutTest, ControlsHaveTheirDesignedBehaviourAndLook) {
  EXPECT_EQ(QFontInfo(form->font()).pixelSize(), 11);
  EXPECT_EQ(QFontInfo(Find<QPushButton>("Button4")->font()).pixelSize(), 11);

  EXPECT_EQ(Find<QLabel>("LastTagline")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(Find<QLabel>("Label9")->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(Find<QLabel>("Warning32000")->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(Find<QLabel>("Label9")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(Find<QLabel>("Label10")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  for (QLineEdit* box :
       {Find<QLineEdit>("TagfileFilenameBox"), Find<QLineEdit>("SourceFilenameBox"),
        Find<QLineEdit>("DestinationFilenameBox")}) {
    EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
  }
  EXPECT_FALSE(Find<QComboBox>("SwitchTimeBox")->isEditable());
  QStringList items;
  for (int i = 0; i < Find<QComboBox>("SwitchTimeBox")->count(); ++i)
    items << Find<QComboBox>("SwitchTimeBox")->itemText(i);
  EXPECT_EQ(items.join(' ').toStdString(), "0 1 2 3 4 5 10 15 30 60");

  EXPECT_FALSE(Find<QPlainTextEdit>("SourceMemo")->isReadOnly());
  EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(Find<QPlainTextEdit>("LastResultMemo")->isReadOnly());
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->verticalScrollBarPolicy(),
            Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->horizontalScrollBarPolicy(),
            Qt::ScrollBarAlwaysOff);

  EXPECT_EQ(TaglineList()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
  EXPECT_FALSE(Find<QLabel>("Warning32000")->isVisibleTo(Find<QWidget>("TabSheet4")));
  EXPECT_EQ(Find<QLabel>("Warning32000")->text().toStdString(), "Only 32.000 taglines shown !");
}

TEST_F(MainWindowLayoutTest, WarningCoversTheCountLabelWhileShown) {
  form->show();
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
  ReadFullList();
  const QRect count = Find<QLabel>("NumberOfTagsLabel")->geometry();
  EXPECT_TRUE(Find<QLabel>("Warning32000")->geometry().contains(count));
  EXPECT_EQ(Find<QLabel>("Warning32000")->geometry().right(), 259 + 136 - 1) << "design right edge";
  EXPECT_EQ(Find<QWidget>("TabSheet4")->childAt(count.center()), Find<QLabel>("Warning32000"));
  EXPECT_TRUE(Find<QLabel>("Warning32000")->autoFillBackground()) << "opaque";

  ReadTaglines("one\r\n");
  EXPECT_EQ(Find<QWidget>("TabSheet4")->childAt(count.center()), Find<QLabel>("NumberOfTagsLabel"));
}

TEST_F(MainWindowLayoutTest, CountdownPanelCoversTheButtonsButNotTheStatus) {
  form->show();
  Find<QFrame>("PanelClickClose")->show();
  const auto coveredAt = [this](QWidget* w) {
    QWidget* top = Find<QWidget>("TabSheet1")
                       ->childAt(w->mapTo(Find<QWidget>("TabSheet1"), w->rect().center()));
    return top == Find<QFrame>("PanelClickClose") ||
           Find<QFrame>("PanelClickClose")->isAncestorOf(top);
  };
  for (QWidget* w : {static_cast<QWidget*>(Find<QPushButton>("Button4")),
                     static_cast<QWidget*>(Find<QLabel>("Label7")),
                     static_cast<QWidget*>(Find<QPushButton>("Button5")),
                     static_cast<QWidget*>(Find<QLabel>("Label8"))}) {
    EXPECT_TRUE(coveredAt(w)) << w->objectName().toStdString();
  }
  for (QWidget* w : {static_cast<QWidget*>(Find<QFrame>("Panel1")),
                     static_cast<QWidget*>(Find<QLabel>("LastTagline")),
                     static_cast<QWidget*>(Find<QFrame>("Panel2"))}) {
    EXPECT_FALSE(coveredAt(w)) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace quillop::testing

// The main window's controls: names, kinds, pages, texts, hints, tab order, and how the
// layouts treat them on any font and scale: nothing clipped, nothing overlapping, reading order,
// room to grow.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/qt/caption_label.h"
#include "platform/qt/eliding_label.h"
#include "text_fit.h"

namespace quillop::testing {
namespace {

struct ControlRow {
  const char* name;
  const char* kind;
  const char* within;  // the page or panel it lies in
  const char* text;
  const char* hint;  // nullptr: no hint at all
};

// The hint of the about panel's rights notice, in the words of --version and the README.
constexpr const char* kLicence =
    "The sources of Quillop are under the MIT licence. The quillop program links QScintilla, "
    "which is under the GPL-3, and is therefore distributed under the GPL-3; the quillop-pick "
    "program does not link QScintilla and is distributed under the MIT licence.";

const ControlRow kControls[] = {
    {"PageControl1", "QTabWidget", "MainForm", nullptr, nullptr},
    // Tab 1
    {"Button4", "QPushButton", "TabSheet1", "Quillop", "Click to select a new tagline"},
    {"Label7", "QLabel", "TabSheet1", "Click here to pick a new tagline", nullptr},
    {"Button5", "QPushButton", "TabSheet1", "Exit", "Quit this program"},
    {"Label8", "QLabel", "TabSheet1", "Click here to quit the program", nullptr},
    {"Panel1", "QFrame", "TabSheet1", nullptr, nullptr},
    {"LastTagline", "QLabel", "Panel1", "", nullptr},
    {"Panel2", "QFrame", "TabSheet1", nullptr, nullptr},
    {"Label9", "QLabel", "Panel2", "Quillop", nullptr},
    {"Label10", "QLabel", "Panel2", nullptr, kLicence},
    {"Label11", "QLabel", "Panel2", nullptr, nullptr},
    {"Mailit", "quillop::MailLink", "Panel2", nullptr, "Click here to send the author an e-mail"},
    {"PanelClickClose", "QFrame", "TabSheet1", nullptr, nullptr},
    {"Label13", "QLabel", "PanelClickClose",
     "Quillop picked the tagline below for you and will close", nullptr},
    {"Label14", "QLabel", "PanelClickClose",
     "in 5 seconds. Press the button to keep this program open !", nullptr},
    {"SpeedButton1", "QToolButton", "PanelClickClose", "Keep open (5)", nullptr},
    // Tab 2
    {"Label1", "QLabel", "TabSheet2", "File with taglines", nullptr},
    {"TagfileFilenameBox", "QLineEdit", "TabSheet2", "", nullptr},
    {"Button1", "QPushButton", "TabSheet2", "Select", "Click to select the file with taglines"},
    {"Label2", "QLabel", "TabSheet2", "Source file", nullptr},
    {"SourceFilenameBox", "QLineEdit", "TabSheet2", "", nullptr},
    {"Button2", "QPushButton", "TabSheet2", "Select",
     "Click to select the source file for tagfile"},
    {"ExamplesButton", "QPushButton", "TabSheet2", "Get examples",
     "Click to copy the example taglines and signature template and use them"},
    {"Label3", "QLabel", "TabSheet2", "Destination file", nullptr},
    {"DestinationFilenameBox", "QLineEdit", "TabSheet2", "", nullptr},
    {"Button3", "QPushButton", "TabSheet2", "Select",
     "Click to select the destination file for tagfile"},
    {"Label4", "QLabel", "TabSheet2", "Time between switching", nullptr},
    {"SwitchTimeBox", "QComboBox", "TabSheet2", nullptr,
     "Select the time between switching taglines"},
    {"Label6", "QLabel", "TabSheet2", "minutes", nullptr},
    {"Button6", "QPushButton", "TabSheet2", "Font select",
     "Click to select font for Source File & Last Result windows"},
    {"Label5", "QLabel", "TabSheet2", "Start minimized", nullptr},
    {"StartMinimizedBox", "QCheckBox", "TabSheet2", "",
     "When checked, the program will start minimized"},
    {"Label12", "QLabel", "TabSheet2", "Pick, then close", nullptr},
    {"CloseAfterPickBox", "QCheckBox", "TabSheet2", "",
     "When checked, the program will pick a tagline and then close"},
    {"Label15", "QLabel", "TabSheet2", "Allow one copy of Quillop at a time", nullptr},
    {"OneInstanceBox", "QCheckBox", "TabSheet2", "",
     "When checked, only one copy of Quillop can be started"},
    // Tab 3
    {"SourceMemo", "QPlainTextEdit", "TabSheet3", "", nullptr},
    {"SaveButton", "QPushButton", "TabSheet3", "Save", "Click to save the source file"},
    {"Button8", "QPushButton", "TabSheet3", "Reload", nullptr},
    // Tab 4
    {"ListBoxManual", "QListView", "TabSheet4", nullptr, nullptr},
    {"Button7", "QPushButton", "TabSheet4", "Select", "Click to use the selected tagline"},
    {"Button10", "QPushButton", "TabSheet4", "Refresh", "Click to read the tagline file again"},
    {"Button9", "QPushButton", "TabSheet4", "Edit", nullptr},
    {"NumberOfTagsLabel", "QLabel", "TabSheet4", "Total taglines: 0", nullptr},
    // Tab 5
    {"LastResultMemo", "QPlainTextEdit", "TabSheet5", "", nullptr},
    // Below the pages
    {"NoTrayNote", "QLabel", "MainForm", nullptr, nullptr},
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

// Widgets a reader sees: named ones, not the parts Qt builds inside its own controls.
std::vector<QWidget*> NamedWidgetsOf(QWidget& page) {
  std::vector<QWidget*> named;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (w->isVisible()) named.push_back(w);
  }
  return named;
}

// Cells where one widget lies over another on purpose: the countdown panel over the pick
// buttons, the list's warning over the count.
bool IsOverlay(const QWidget* parent) {
  return parent->objectName() == QLatin1String("PickButtons") ||
         parent->objectName() == QLatin1String("TaglineCount");
}

// Shows each page in turn: every text whole, every control within its page, no two controls of
// one parent over each other, and the page no smaller than its layout needs.
void ExpectEveryPageWhole(QWidget& window) {
  auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // The layouts do their work as the event loop would, before anything is drawn.
    QCoreApplication::processEvents();
    QWidget* page = tabs->widget(i);
    SCOPED_TRACE(page->objectName().toStdString());
    EXPECT_GE(page->width(), page->minimumSizeHint().width());
    EXPECT_GE(page->height(), page->minimumSizeHint().height());
    ExpectNoTextClipped(*page);
    const std::vector<QWidget*> named = NamedWidgetsOf(*page);
    for (QWidget* w : named) {
      SCOPED_TRACE(w->objectName().toStdString());
      EXPECT_TRUE(page->rect().contains(QRect(w->mapTo(page, QPoint()), w->size())));
      for (QWidget* other : named) {
        if (other == w || other->parentWidget() != w->parentWidget()) continue;
        if (IsOverlay(w->parentWidget())) continue;
        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
            << "over " << other->objectName().toStdString();
      }
    }
  }
}

class MainWindowLayoutTest : public ShellTest {
 protected:
  void SetUp() override { CreateWindows(/*runStart=*/false); }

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
  // The texts shown only at times are shown, at their longest.
  void ShowEveryText() {
    ReadFullList();
    Find<QLabel>("Label9")->setText(QString::fromUtf8("Quillop 1.60\u00df1"));
    Find<QLabel>("SourceNotSavedLabel")->show();
    Find<QFrame>("PanelClickClose")->show();
    ShowOccasionalControls();
  }
  // The examples' button and the note of a missing tray.
  void ShowOccasionalControls() {
    Find<QPushButton>("ExamplesButton")->show();
    Find<QLabel>("NoTrayNote")->show();
  }
};

TEST_F(MainWindowLayoutTest, EveryControlHasItsNameKindPageTextAndHint) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    auto* w = form->findChild<QWidget*>(QLatin1String(row.name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
    const QString within = QLatin1String(row.within);
    QWidget* container = form->objectName() == within ? form : Find<QWidget>(row.within);
    EXPECT_TRUE(container->isAncestorOf(w));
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

// Run again at each desktop scale factor, each in a process of its own (see CMakeLists.txt).
TEST_F(MainWindowLayoutTest, NoTextIsClipped) {
  ExpectDrawnAtTheRequestedScale(*form);
  ShowEveryText();
  form->show();
  ExpectEveryPageWhole(*form);
  ExpectNoTextClipped(*Find<QLabel>("NoTrayNote"));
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
  ShowEveryText();
  // A rule for one kind of widget stops the window's font from reaching it.
  for (const char* sheet :
       {"QLabel { padding: 1px }", "QLabel { border: 1px solid gray; padding: 2px }",
        "QLabel { font-size: 13px }", "QWidget { font-weight: bold }",
        "QLabel { font-family: serif; font-size: 12px }", "QCheckBox { spacing: 6px }"}) {
    SCOPED_TRACE(sheet);
    AppStyleSheet style(sheet);
    form->show();
    ExpectEveryPageWhole(*form);
  }
}

TEST_F(MainWindowLayoutTest, FocusMovesInReadingOrderOnEachPage) {
  struct Chain {
    QWidget* page;
    std::vector<const char*> order;
  };
  const Chain chains[] = {
      // Reading order: row by row, left to right.
      {Find<QWidget>("TabSheet1"), {"Button4", "Button5", "Mailit"}},
      {Find<QWidget>("TabSheet2"),
       {"TagfileFilenameBox", "Button1", "FolderButton", "SourceFilenameBox", "Button2",
        "ExamplesButton", "DestinationFilenameBox", "Button3", "SwitchTimeBox", "Button6",
        "StartMinimizedBox", "CloseAfterPickBox", "OneInstanceBox", "PickOrderBox", "MaxLinesBox",
        "MaxLengthBox"}},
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
      // A part of a control (a spin box's text) hands its focus to the control.
      if (chain.page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
        seen.push_back(w->objectName().toStdString());
      }
      w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(seen, std::vector<std::string>(chain.order.begin(), chain.order.end()));
  }
  EXPECT_EQ(Find<QToolButton>("SpeedButton1")->focusPolicy(), Qt::NoFocus);
}

// The order above is the order a reader meets the controls in, however the layouts place them:
// each next control stands right of the last on its row, or on a row below.
TEST_F(MainWindowLayoutTest, FocusOrderIsTheReadingOrderOfThePlacedControls) {
  ShowOccasionalControls();
  form->show();
  for (int i = 0; i < Tabs()->count(); ++i) {
    Tabs()->setCurrentIndex(i);
    QWidget* page = Tabs()->widget(i);
    SCOPED_TRACE(page->objectName().toStdString());
    std::vector<QWidget*> chain;
    for (QWidget* w = Find<QWidget>("PageControl1")->nextInFocusChain(); w != Tabs();
         w = w->nextInFocusChain()) {
      if (page->isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
          !w->objectName().startsWith(QLatin1String("qt_"))) {
        chain.push_back(w);
      }
    }
    for (std::size_t k = 1; k < chain.size(); ++k) {
      const QRect before(chain[k - 1]->mapTo(page, QPoint()), chain[k - 1]->size());
      const QRect next(chain[k]->mapTo(page, QPoint()), chain[k]->size());
      SCOPED_TRACE(chain[k]->objectName().toStdString());
      const bool sameRow = std::abs(next.center().y() - before.center().y()) <
                           std::min(before.height(), next.height()) / 2;
      if (sameRow) {
        EXPECT_GT(next.left(), before.right());
      } else {
        EXPECT_GT(next.top(), before.center().y());
      }
    }
  }
}

TEST_F(MainWindowLayoutTest, WindowIsResizableWithACloseBoxOnly) {
  EXPECT_TRUE(form->isWindow());
  EXPECT_FALSE(form->isVisible()) << "created hidden";
  form->show();
  // At least the design size; smaller only down to where nothing would be cut.
  EXPECT_GE(form->width(), 409);
  EXPECT_GE(form->height(), 178);
  EXPECT_LE(form->minimumSize().width(), form->width());
  EXPECT_LE(form->minimumSize().height(), form->height());
  EXPECT_GT(form->maximumSize().width(), form->width());
  EXPECT_GT(form->maximumSize().height(), form->height());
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
  // The desktop's font everywhere: no control has one of its own.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << w->objectName().toStdString();
  }
  EXPECT_EQ(form->font(), QApplication::font());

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
  // A report or a signature longer than the page is wide shows whole.
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->verticalScrollBarPolicy(),
            Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Find<QPlainTextEdit>("LastResultMemo")->horizontalScrollBarPolicy(),
            Qt::ScrollBarAlwaysOff);

  EXPECT_EQ(TaglineList()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
  EXPECT_FALSE(Find<QLabel>("Warning32000")->isVisibleTo(Find<QWidget>("TabSheet4")));
  EXPECT_EQ(Find<QLabel>("Warning32000")->text().toStdString(), "Only 32.000 taglines shown !");
}

// The file name boxes take names from their Select buttons only: they look like it, drawn on
// the window's background and not an input field's, and typing or pasting changes nothing.
// The keyboard still reaches them, so a name can be selected and copied.
TEST_F(MainWindowLayoutTest, NameBoxesLookReadOnlyAndTakeNoTyping) {
  form->show();
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet2"));
  QApplication::clipboard()->setText(QStringLiteral("/typed/path"));
  // Inside the frame, right of any text.
  const auto background = [](QLineEdit& box) {
    return box.grab().toImage().pixelColor(box.width() - 6, box.height() / 2);
  };
  QLineEdit input(Find<QWidget>("TabSheet2"));
  for (const char* name : {"TagfileFilenameBox", "SourceFilenameBox", "DestinationFilenameBox"}) {
    SCOPED_TRACE(name);
    QLineEdit* box = Find<QLineEdit>(name);
    box->setText(QStringLiteral("/chosen"));
    input.resize(box->size());
    EXPECT_EQ(background(*box), box->palette().color(QPalette::Window));
    EXPECT_NE(background(*box), background(input)) << "looks like a field to type into";
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    box->setFocus();
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("/chosen"));
  }
}

TEST_F(MainWindowLayoutTest, WarningCoversTheCountLabelWhileShown) {
  form->show();
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
  ReadFullList();
  QCoreApplication::processEvents();
  const QRect count = Find<QLabel>("NumberOfTagsLabel")->geometry();
  EXPECT_TRUE(Find<QLabel>("Warning32000")->geometry().contains(count));
  EXPECT_EQ(Find<QLabel>("Warning32000")->geometry().right(), count.right()) << "right-aligned";
  QWidget* cell = Find<QWidget>("TaglineCount");
  EXPECT_EQ(cell->childAt(count.center()), Find<QLabel>("Warning32000"));
  EXPECT_TRUE(Find<QLabel>("Warning32000")->autoFillBackground()) << "opaque";

  ReadTaglines("one\r\n");
  EXPECT_EQ(cell->childAt(count.center()), Find<QLabel>("NumberOfTagsLabel"));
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

// Made larger, the window gives the room to what holds text of any length: the list, the memos
// and the file names; the buttons keep their size. Made as small as it goes, nothing is cut.
TEST_F(MainWindowLayoutTest, WindowGrowsWhereItsContentGrows) {
  form->show();
  struct Grows {
    const char* page;
    const char* name;
    bool wider;
    bool taller;
  };
  const Grows growing[] = {{"TabSheet1", "LastTagline", true, false},
                           {"TabSheet2", "TagfileFilenameBox", true, false},
                           {"TabSheet2", "DestinationFilenameBox", true, false},
                           {"TabSheet3", "SourceMemo", true, true},
                           {"TabSheet4", "ListBoxManual", true, true},
                           {"TabSheet5", "LastResultMemo", true, true},
                           {"TabSheet2", "Button1", false, false},
                           {"TabSheet4", "Button7", false, false}};
  const QSize before = form->size();
  std::vector<QSize> sizes;
  for (const Grows& g : growing) {
    Tabs()->setCurrentWidget(Find<QWidget>(g.page));
    sizes.push_back(Find<QWidget>(g.name)->size());
  }
  form->resize(before + QSize(300, 200));
  for (std::size_t i = 0; i < std::size(growing); ++i) {
    const Grows& g = growing[i];
    SCOPED_TRACE(g.name);
    Tabs()->setCurrentWidget(Find<QWidget>(g.page));
    const QSize now = Find<QWidget>(g.name)->size();
    EXPECT_EQ(now.width() >= sizes[i].width() + 300, g.wider) << now.width();
    EXPECT_EQ(now.height() >= sizes[i].height() + 200, g.taller) << now.height();
  }
  ShowEveryText();
  QCoreApplication::processEvents();
  form->resize(1, 1);
  EXPECT_EQ(form->size(), form->minimumSize());
  ExpectEveryPageWhole(*form);
}

// A tagline longer than the status line ends in "…"; the whole of it is the line's tooltip and
// what screen readers read.
TEST_F(MainWindowLayoutTest, LongTaglineShowsWholeOnHoverAndToScreenReaders) {
  form->show();
  auto* status = Find<platform::ElidingLabel>("LastTagline");
  const QString tagline = QStringLiteral("A tagline that goes on ").repeated(12) + "to its end";
  struct Case {
    QString text;
    bool elided;
  };
  for (const Case& c : {Case{QStringLiteral("Short one"), false}, Case{tagline, true}}) {
    SCOPED_TRACE(c.text.toStdString());
    status->setText(c.text);
    EXPECT_EQ(status->IsElided(), c.elided);
    EXPECT_EQ(status->ShownText().endsWith(QChar(0x2026)), c.elided);
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->ShownText()), status->width());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), c.text);
    QHelpEvent hover(QEvent::ToolTip, status->rect().center(),
                     status->mapToGlobal(status->rect().center()));
    QApplication::sendEvent(status, &hover);
    EXPECT_EQ(hover.isAccepted(), c.elided);
    EXPECT_EQ(QToolTip::isVisible(), c.elided);
    if (c.elided) {
      EXPECT_EQ(QToolTip::text(), c.text);
    }
  }
  // Made wider, the window shows more of it.
  status->setText(tagline);
  const qsizetype shown = status->ShownText().size();
  form->resize(form->size() + QSize(200, 0));
  EXPECT_GT(status->ShownText().size(), shown);
}

// The desktop's font at any size reaches every control, and every page still shows whole.
class MainWindowFontTest : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    QFont font = QApplication::font();
    font.setPointSize(GetParam());
    QApplication::setFont(font);
    CreateWindows(/*runStart=*/false);
  }
  void TearDown() override {
    ShellTest::TearDown();
    QApplication::setFont(desktop_);
  }

 private:
  QFont desktop_ = QApplication::font();
};

TEST_P(MainWindowFontTest, EveryPageShowsWholeInTheDesktopsFont) {
  for (QWidget* w :
       {static_cast<QWidget*>(Find<QLabel>("Label7")),
        static_cast<QWidget*>(Find<QPushButton>("Button4")),
        static_cast<QWidget*>(Find<QLineEdit>("TagfileFilenameBox")),
        static_cast<QWidget*>(Find<QPlainTextEdit>("SourceMemo")),
        static_cast<QWidget*>(Find<QWidget>("Mailit")), static_cast<QWidget*>(Tabs()->tabBar())}) {
    EXPECT_EQ(w->font().pointSize(), GetParam()) << w->objectName().toStdString();
  }
  Find<QFrame>("PanelClickClose")->show();
  Find<QLabel>("SourceNotSavedLabel")->show();
  Find<QPushButton>("ExamplesButton")->show();
  Find<QLabel>("NoTrayNote")->show();
  form->show();
  ExpectEveryPageWhole(*form);
  ExpectNoTextClipped(*Find<QLabel>("NoTrayNote"));
  form->resize(1, 1);
  ExpectEveryPageWhole(*form);
  ExpectNoTextClipped(*Find<QLabel>("NoTrayNote"));
}

std::string PointsName(const ::testing::TestParamInfo<int>& points) {
  return std::to_string(points.param) + "pt";
}

INSTANTIATE_TEST_SUITE_P(Points, MainWindowFontTest, ::testing::Values(8, 10, 12, 14, 16),
                         PointsName);

}  // namespace
}  // namespace quillop::testing

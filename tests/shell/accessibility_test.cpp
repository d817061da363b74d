// Screen readers and the keyboard: every control of the main window and the editor has a name
// that says what it is for, the windows read as frames, mnemonics reach every control without
// clashing, check box captions toggle their boxes, and the focus starts on the pick button.

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/qt/caption_label.h"

namespace quillop::testing {
namespace {

// Roles a user works with; anything focusable counts too.
bool IsControl(const QAccessibleInterface& iface) {
  switch (iface.role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::Link:
      return true;
    default:
      return iface.state().focusable;
  }
}

std::string Describe(QAccessibleInterface& iface) {
  QObject* object = iface.object();
  const QString name = object ? object->objectName() : QString();
  return "role " + std::to_string(iface.role()) + " " +
         (name.isEmpty() ? iface.text(QAccessible::Name).toStdString() : name.toStdString());
}

// The controls below root in the accessible tree, hidden pages included. A list's rows and a
// list box's popup are its data, not controls of their own.
void CollectControls(QAccessibleInterface& root, std::vector<QAccessibleInterface*>& out) {
  for (int i = 0; i < root.childCount(); ++i) {
    QAccessibleInterface* child = root.child(i);
    if (!child) continue;
    if (IsControl(*child)) out.push_back(child);
    const QAccessible::Role role = child->role();
    if (role != QAccessible::List && role != QAccessible::Table && role != QAccessible::ComboBox)
      CollectControls(*child, out);
  }
}

QString NameOf(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  return iface ? iface->text(QAccessible::Name) : QString();
}

class AccessibilityTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteIni({"OneInstance=0", "StartMinimized=0", "Time=5"});
    CreateWindows();
  }

  // The main window shown and active, as a user finds it.
  void Activate() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }
  QWidget* Page(const char* name) const { return Find<QWidget>(name); }
};

TEST_F(AccessibilityTest, WindowsReadAsFramesAndEveryControlHasADistinctName) {
  struct Window {
    QWidget* window;
    const char* title;
    std::size_t fewestControls;  // so that a walk that stops early cannot pass
  };
  const Window tops[] = {{form, "Quillop 1.60\u00df1", 25}, {edit, "Quillop Editor", 2}};
  for (const Window& w : tops) {
    SCOPED_TRACE(w.title);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(w.window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), QString::fromUtf8(w.title));

    std::vector<QAccessibleInterface*> controls;
    CollectControls(*root, controls);
    EXPECT_GE(controls.size(), w.fewestControls);
    std::map<QString, std::vector<std::string>> byName;
    for (QAccessibleInterface* control : controls) {
      const QString name = control->text(QAccessible::Name);
      EXPECT_FALSE(name.trimmed().isEmpty()) << Describe(*control);
      // Qt names the tab bar after its current tab.
      if (control->role() != QAccessible::PageTabList) byName[name].push_back(Describe(*control));
    }
    for (const auto& [name, named] : byName) {
      EXPECT_EQ(named.size(), 1u) << name.toStdString() << " names "
                                  << ::testing::PrintToString(named);
    }
  }
}

TEST_F(AccessibilityTest, ControlsThatLookAlikeAreNamedByWhatTheyDo) {
  struct Row {
    const char* control;
    const char* name;
  };
  const Row rows[] = {
      {"Button4", "Quillop: pick a new tagline"},
      {"Button1", "Select the file with taglines"},
      {"Button2", "Select the source file"},
      {"Button3", "Select the destination file"},
      {"Button7", "Use the selected tagline"},
      // Qt would name a list box after the item it shows.
      {"SwitchTimeBox", "Time between switching, in minutes"},
      // Check boxes without text of their own, named by their captions.
      {"StartMinimizedBox", "Start minimized"},
      {"CloseAfterPickBox", "Pick, then close"},
      {"OneInstanceBox", "Allow one copy of Quillop at a time"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NameOf(Find<QWidget>(row.control)).toStdString(), row.name) << row.control;
  }
  auto* time = Find<QComboBox>("SwitchTimeBox");
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(time);
  EXPECT_EQ(box->text(QAccessible::Value), "5") << "the chosen minutes are its value";
  EXPECT_EQ(box->role(), QAccessible::ComboBox);
  ASSERT_EQ(box->childCount(), 1);
  EXPECT_EQ(box->child(0)->object(), time->view()) << "its items are there to read";
}

// Alt + a letter reaches every control but the memos, the list and the mail link, which Tab
// reaches; on each page no two letters are the same, the tabs' included.
TEST_F(AccessibilityTest, MnemonicsReachEveryControlAndAreUniqueOnEachPage) {
  const std::map<std::string, std::string> captions = {
      {"Label1", "TagfileFilenameBox"},     {"Label2", "SourceFilenameBox"},
      {"Label3", "DestinationFilenameBox"}, {"Label4", "SwitchTimeBox"},
      {"Label5", "StartMinimizedBox"},      {"Label12", "CloseAfterPickBox"},
      {"Label15", "OneInstanceBox"},        {"PickOrderLabel", "PickOrderBox"},
      {"MaxLinesLabel", "MaxLinesBox"},     {"MaxLengthLabel", "MaxLengthBox"}};
  const std::set<std::string> noMnemonic = {"SourceMemo", "ListBoxManual", "LastResultMemo",
                                            "Mailit"};

  std::vector<std::string> tabLetters;
  for (int i = 0; i < Tabs()->count(); ++i) {
    const QKeySequence key = QKeySequence::mnemonic(Tabs()->tabText(i));
    EXPECT_FALSE(key.isEmpty()) << Tabs()->tabText(i).toStdString();
    tabLetters.push_back(key.toString().toStdString());
  }
  for (int i = 0; i < Tabs()->count(); ++i) {
    QWidget* page = Tabs()->widget(i);
    SCOPED_TRACE(page->objectName().toStdString());
    std::vector<std::string> letters = tabLetters;
    std::set<QWidget*> reached;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;  // a check box that its caption names
      const QKeySequence key = QKeySequence::mnemonic(button->text());
      EXPECT_FALSE(key.isEmpty()) << button->objectName().toStdString();
      letters.push_back(key.toString().toStdString());
      reached.insert(button);
    }
    for (QLabel* label : page->findChildren<QLabel*>()) {
      const auto it = captions.find(label->objectName().toStdString());
      if (it == captions.end()) {
        EXPECT_EQ(label->buddy(), nullptr) << label->objectName().toStdString();
        continue;
      }
      ASSERT_NE(label->buddy(), nullptr) << it->first;
      EXPECT_EQ(label->buddy()->objectName().toStdString(), it->second);
      const QKeySequence key = QKeySequence::mnemonic(label->text());
      EXPECT_FALSE(key.isEmpty()) << it->first;
      letters.push_back(key.toString().toStdString());
      reached.insert(label->buddy());
    }
    std::vector<std::string> sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << ::testing::PrintToString(letters);
    for (QWidget* w : page->findChildren<QWidget*>()) {
      // The page's own controls, not the parts of a control (a list box's popup list).
      if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != page->window()) continue;
      if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (noMnemonic.count(w->objectName().toStdString())) continue;
      EXPECT_TRUE(reached.count(w)) << w->objectName().toStdString() << " has no mnemonic";
    }
  }
}

TEST_F(AccessibilityTest, MnemonicsDoWhatTheyName) {
  Activate();
  struct Case {
    const char* name;
    const char* page;  // the page in view before the key
    Qt::Key key;
    std::function<bool()> done;
  };
  auto* startMinimized = Find<QCheckBox>("StartMinimizedBox");
  auto* countdown = Find<QWidget>("PanelClickClose");
  const Case cases[] = {
      {"a tab", "TabSheet1", Qt::Key_S,
       [&] { return Tabs()->currentWidget() == Page("TabSheet2"); }},
      {"a caption: its box", "TabSheet2", Qt::Key_I,
       [&] { return QApplication::focusWidget() == Find<QWidget>("TagfileFilenameBox"); }},
      {"a caption: its list box", "TabSheet2", Qt::Key_B,
       [&] { return QApplication::focusWidget() == Find<QWidget>("SwitchTimeBox"); }},
      {"a check box's caption toggles it", "TabSheet2", Qt::Key_M,
       [&] { return startMinimized->isChecked() && settings.StartMinimized; }},
      {"Keep open, which takes no focus", "TabSheet1", Qt::Key_K,
       [&] { return !countdown->isVisible(); }},
  };
  startMinimized->setChecked(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tabs()->setCurrentWidget(Page(c.page));
    if (c.key == Qt::Key_K) countdown->show();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
    QTest::keyClick(target, c.key, Qt::AltModifier);
    // A button's mnemonic clicks it after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor(c.done, 5000));
  }
}

TEST_F(AccessibilityTest, ClickingACheckBoxCaptionTogglesTheBox) {
  Activate();
  Tabs()->setCurrentWidget(Page("TabSheet2"));
  struct Row {
    const char* caption;
    const char* box;
    bool ProgramSettings::*setting;
  };
  const Row rows[] = {{"Label5", "StartMinimizedBox", &ProgramSettings::StartMinimized},
                      {"Label12", "CloseAfterPickBox", &ProgramSettings::CloseAfterPick},
                      {"Label15", "OneInstanceBox", &ProgramSettings::OneInstance}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    auto* box = Find<QCheckBox>(row.box);
    const bool before = box->isChecked();
    for (const bool expected : {!before, before}) {
      QTest::mouseClick(Find<QLabel>(row.caption), Qt::LeftButton);
      EXPECT_EQ(box->isChecked(), expected);
      EXPECT_EQ(settings.*row.setting, expected);
    }
    EXPECT_EQ(QApplication::focusWidget(), box) << "the focus follows the click";
  }
  // Another label, which names no box, changes nothing.
  QTest::mouseClick(Find<QLabel>("Label6"), Qt::LeftButton);
  EXPECT_FALSE(Find<QCheckBox>("StartMinimizedBox")->isChecked());
}

TEST_F(AccessibilityTest, FocusStartsOnThePickButtonAndTabReadsOn) {
  Activate();
  QWidget* pick = Find<QWidget>("Button4");
  EXPECT_EQ(QApplication::focusWidget(), pick);
  QTest::keyClick(pick, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Button5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Mailit"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Tabs()->tabBar()) << "round to the tabs";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), pick);
}

}  // namespace
}  // namespace quillop::testing

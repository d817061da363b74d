#include "platform/qt/accessible_roles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLatin1String>

namespace quillop::platform {
namespace {

// A plain QWidget: a frame while it is a window, a filler inside one (the page of a tab).
class PlainWidgetAccessible final : public QAccessibleWidget {
 public:
  explicit PlainWidgetAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
  QAccessible::Role role() const override {
    return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
  }
};

// A list box that is not editable: named by its accessible name or its label (the buddy), its
// current item as its value; the popup list is its one child, as in Qt's own.
class ListBoxAccessible final : public QAccessibleWidget {
 public:
  explicit ListBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    QString text = QAccessibleWidget::text(t);
    // Without a name of its own, what it shows is better than nothing.
    if (t == QAccessible::Name && text.isEmpty()) text = Box()->currentText();
    return text;
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Box()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

constexpr const char* kLinkProperty = "quillopLink";

// A label that works as a link: its name and its text as Qt's label gives them, the role of a
// link, and a press that does what Space does on it.
class LinkAccessible final : public QAccessibleWidget {
 public:
  explicit LinkAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) text = Label()->text();
    if (t == QAccessible::Value) text = Label()->text();
    return text;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(Label(), &press);
  }

 private:
  QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

// Qt asks the factories for each class of the object, most derived first; the last installed
// is asked first, so this one comes before the one Qt Widgets installs. Anything else is
// left to Qt.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String("QLabel") && widget->property(kLinkProperty).toBool()) {
    return new LinkAccessible(static_cast<QLabel*>(widget));
  }
  if (className == QLatin1String("QComboBox")) {
    auto* box = static_cast<QComboBox*>(widget);
    return box->isEditable() ? nullptr : new ListBoxAccessible(box);
  }
  // Only windows: Qt's own factory also guards against widgets on their way out, which a
  // child in its parent's destructor may be.
  if (className == QLatin1String("QWidget") && widget->isWindow()) {
    return new PlainWidgetAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() { QAccessible::installFactory(&AccessibleFor); }

void MarkAsLink(QLabel& label) { label.setProperty(kLinkProperty, true); }

}  // namespace quillop::platform

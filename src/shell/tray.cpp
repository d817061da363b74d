#include "shell/tray.h"

#include <QAction>

#include "engine/template_expansion.h"
#include "engine/text_encoding.h"

namespace quillop {

Tray::Tray(platform::Platform& platform, const QIcon& picture)
    : platform_(platform), picture_(picture) {
  BuildMenu();
  platform::NotificationArea& area = platform_.notificationArea;
  // For trays that draw the menu themselves; elsewhere a context request pops it up here.
  area.SetMenu(&menu_);
  connect(&area, &platform::NotificationArea::primaryActivated, this, &Tray::OnPrimaryActivated);
  connect(&area, &platform::NotificationArea::doubleClicked, this, &Tray::OnDoubleClicked);
  connect(&area, &platform::NotificationArea::contextRequested, this, &Tray::OnContextRequested);

  SendIcon();
  // Sent again from the event loop, once the windows' start-up has set the first tip. Queued
  // on this object, so it goes with it.
  QMetaObject::invokeMethod(this, &Tray::SendIcon, Qt::QueuedConnection);
}

Tray::~Tray() {
  platform_.notificationArea.Hide();
  platform_.notificationArea.SetMenu(nullptr);
}

void Tray::BuildMenu() {
  menu_.setObjectName(QStringLiteral("RichtclickPopupMenu"));
  const auto item = [this](const char* name, const char* caption, void (Tray::*request)()) {
    QAction* action = menu_.addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, request);
  };
  const auto separator = [this](const char* name) {
    menu_.addSeparator()->setObjectName(QLatin1String(name));
  };
  item("Quillop1", "Quillop automatic", &Tray::pickRequested);
  item("Quillopmanual1", "Quillop manual", &Tray::manualPickRequested);
  separator("N3");
  item("Restore1", "Restore main window", &Tray::showRequested);
  item("Settings1", "Settings", &Tray::settingsRequested);
  separator("N1");
  item("Exit1", "Exit program", &Tray::exitRequested);
}

void Tray::ShowStatus(const std::string& text) {
  // The one-line tip shows a tagline's line break as the break mark.
  std::string tip;
  AppendLinePass(text, tip, LineEnds::kLf);
  tip.resize(PrefixLength(tip, kTrayToolTipMaxChars, DetectEncoding(tip)));
  toolTip_ = std::move(tip);
  SendIcon();
}

void Tray::SendIcon() { platform_.notificationArea.Show(picture_, toolTip_); }

void Tray::OnPrimaryActivated() {
  // A host that draws the menu itself knows no double click: its one click (activate) is the
  // way to the program. Elsewhere a single click does nothing.
  if (platform_.notificationArea.CurrentHost() == platform::NotificationArea::Host::MenuDrawing) {
    OnDoubleClicked();
  }
}

void Tray::OnDoubleClicked() {
  emit showRequested();
  // An open box comes in front of the window shown.
  platform_.app.BringToFront();
}

void Tray::OnContextRequested(QPoint pos) {
  // Let the events already queued run first, so the menu opens on an up-to-date program.
  platform_.app.ProcessMessages();
  menu_.exec(pos);
}

}  // namespace quillop

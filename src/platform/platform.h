#pragma once
// The platform groups that forms and components are built on, passed in by constructor.
// The program entry fills it with the Qt/X11 realisations, the tests with recording fakes.

#include "engine/clock.h"
#include "platform/application.h"
#include "platform/copies.h"
#include "platform/dialogs.h"
#include "platform/message_boxes.h"
#include "platform/notification_area.h"
#include "platform/shell.h"
#include "platform/timers.h"

namespace quillop::platform {

struct Platform {
  Application& app;
  NotificationArea& notificationArea;
  TimerFactory& timers;
  MessageBoxes& boxes;
  Dialogs& dialogs;
  Shell& shell;
  Copies& copies;
  const Clock& clock;
};

}  // namespace quillop::platform

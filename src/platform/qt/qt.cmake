# The Qt realisation of the platform layer.
target_sources(quillop_platform PRIVATE
  qt/text_codec.cpp
  qt/qt_application.cpp
  qt/termination_signals.cpp
  qt/qt_application_object.cpp
  qt/qt_message_windows.cpp
  qt/qt_notification_area.cpp
  qt/qt_timers.cpp
  qt/qt_message_boxes.cpp
  qt/qt_dialogs.cpp
  qt/qt_shell.cpp
  qt/keep_off_taskbar.cpp
  qt/qt_platform.cpp
)

# trayicon: the notification-area icon component.
add_library(quillop_trayicon STATIC TrayIcon.cpp TrayIcon.h)
target_include_directories(quillop_trayicon PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillop_trayicon PUBLIC quillop_platform Qt6::Gui PRIVATE quillop_warnings)
target_link_libraries(quillop_components INTERFACE quillop_trayicon)

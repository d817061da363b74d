# main window, tray window, program entry
add_library(quillop_shell STATIC
  main_form.cpp
  main_form.h
  main_form_layout.cpp
  main_form_list_model.cpp
  main_form_list_model.h
  main_form_memo.cpp
  main_form_memo.h
  main_form_outputs.cpp
  main_form_style.cpp
  main_form_style.h
  program_windows.cpp
  program_windows.h
  qt_popup_menu.cpp
  qt_popup_menu.h
  tray_form.cpp
  tray_form.h
)
target_include_directories(quillop_shell PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillop_shell
  PUBLIC quillop_engine quillop_settings quillop_platform quillop_components quillop_edit
         Qt6::Widgets
  PRIVATE quillop_warnings)

add_executable(quillop program.cpp program_arguments.cpp program_arguments.h)
target_link_libraries(quillop PRIVATE quillop_shell quillop_platform_x11 quillop_resources
                      quillop_version quillop_warnings)

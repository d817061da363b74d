# main window / tray window / start-up tests
add_executable(quillop_shell_tests
  main_form_layout_test.cpp
  main_form_handlers_test.cpp
  startup_test.cpp
  tray_form_test.cpp
)
target_link_libraries(quillop_shell_tests PRIVATE quillop_shell quillop_widget_test_main
                      quillop_fakes quillop_warnings)
gtest_discover_tests(quillop_shell_tests PROPERTIES LABELS widget DISCOVERY_TIMEOUT 60)

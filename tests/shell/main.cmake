# main window / tray window / start-up tests
add_executable(quillop_shell_tests
  main_form_layout_test.cpp
  main_form_handlers_test.cpp
  main_form_results_test.cpp
  startup_test.cpp
  tray_form_test.cpp
)
target_link_libraries(quillop_shell_tests PRIVATE quillop_shell quillop_widget_test_main
                      quillop_fakes quillop_warnings)
gtest_discover_tests(quillop_shell_tests PROPERTIES LABELS widget DISCOVERY_TIMEOUT 60)

# Without a display the program says where to turn instead and ends with exit code 3.
add_test(NAME quillop_without_display
         COMMAND sh -c "out=$(\"$0\" 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 3 ] && echo \"$out\" | grep -q quillop-pick"
                 $<TARGET_FILE:quillop>)
set_tests_properties(quillop_without_display PROPERTIES
  LABELS widget ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=;QT_QPA_PLATFORM=xcb")

# A long run of timed picks through the main window: memory and descriptors stay flat.
add_executable(quillop_soak_tests soak_test.cpp)
target_link_libraries(quillop_soak_tests PRIVATE quillop_shell quillop_widget_test_main
                      quillop_fakes quillop_warnings)
gtest_discover_tests(quillop_soak_tests PROPERTIES LABELS "widget;soak" TIMEOUT 900
                     DISCOVERY_TIMEOUT 60)

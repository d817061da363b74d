# xcb window group: run against a private Xvfb that the tests start themselves.
add_executable(x11_test x11_test_main.cpp x11_test_display.cpp x11_test_display.h
                        x11_windows_test.cpp x11_activation_test.cpp
                        x11_window_manager_test.cpp)
target_link_libraries(x11_test PRIVATE quillop_platform_x11 Qt6::Widgets
                      GTest::gtest quillop_warnings)
gtest_discover_tests(x11_test PROPERTIES LABELS e2e)

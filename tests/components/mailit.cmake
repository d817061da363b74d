# mailit tests: the mail link label, the cursor table on Qt and the about panel's link.
add_executable(mailit_test mailit_test.cpp mailit_cursor_test.cpp mailit_about_test.cpp)
target_link_libraries(mailit_test PRIVATE quillop_mailit quillop_fakes quillop_widget_test_main
                                          GTest::gtest Qt6::Test quillop_warnings)
gtest_discover_tests(mailit_test PROPERTIES LABELS widget)

# trayicon tests
add_executable(trayicon_test trayicon_test.cpp trayicon_icon_test.cpp trayicon_main.cpp)
target_link_libraries(trayicon_test PRIVATE quillop_trayicon quillop_resources quillop_fakes
                                            GTest::gtest quillop_warnings)
gtest_discover_tests(trayicon_test PROPERTIES LABELS widget)

# editor tests
add_executable(edit_form_test edit_form_test.cpp edit_form_text_test.cpp edit_form_fixture.h)
target_link_libraries(edit_form_test PRIVATE quillop_edit quillop_fakes quillop_widget_test_main
                                             GTest::gtest quillop_warnings)
gtest_discover_tests(edit_form_test PROPERTIES LABELS widget)

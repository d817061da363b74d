# previnst tests
add_executable(previnst_test previnst_test.cpp)
target_link_libraries(previnst_test PRIVATE quillop_previnst quillop_fakes GTest::gtest_main
                      quillop_warnings)
gtest_discover_tests(previnst_test)

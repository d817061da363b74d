# The desktop program's command line, as a process without a display.
add_executable(quillop_program_tests program_arguments_test.cpp)
target_include_directories(quillop_program_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests
                                                         ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(quillop_program_tests PRIVATE
                           QUILLOP_PROGRAM_PATH="$<TARGET_FILE:quillop>")
target_link_libraries(quillop_program_tests PRIVATE quillop_engine quillop_version
                      GTest::gtest_main quillop_warnings)
add_dependencies(quillop_program_tests quillop)
gtest_discover_tests(quillop_program_tests)

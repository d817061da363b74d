# scripts/install and scripts/uninstall into a scratch home, and the portable archive
# unpacked and started, each with the real program under Xvfb.
if(TARGET quillop)
  add_test(NAME e2e.install
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${PROJECT_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  add_test(NAME e2e.portable
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/portable_test.sh ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
  set_tests_properties(e2e.install e2e.portable PROPERTIES
    LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
endif()

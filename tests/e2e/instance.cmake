# instance guard end-to-end tests: two copies of the program on a private display.
foreach(scenario refused allowed)
  add_test(NAME e2e.instance.${scenario}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/instance_test.sh ${scenario}
                   ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/quillop)
  set_tests_properties(e2e.instance.${scenario} PROPERTIES
    LABELS e2e TIMEOUT 120 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()

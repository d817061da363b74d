# The desktop program as a real process under Xvfb + openbox + trayer.
if(TARGET quillop)
  foreach(scenario closeafterpick traymenu taskbar sigterm readonly)
    add_test(NAME e2e.desktop.${scenario}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop_test.sh ${scenario})
    set_tests_properties(e2e.desktop.${scenario} PROPERTIES
      LABELS e2e TIMEOUT 120 RUN_SERIAL TRUE
      ENVIRONMENT "QUILLOP_BIN=$<TARGET_FILE:quillop>")
  endforeach()
endif()

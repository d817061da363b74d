# The checks of a file written from a template with the installed program's path in it (the
# desktop entry, the user service): TEMPLATE, OUTPUT and PROGRAM are set, and PROGRAM is an
# absolute path on one line. WRITER names the including script, KIND the file, for the messages.
foreach(var TEMPLATE OUTPUT PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${WRITER}: ${var} is not set")
  endif()
endforeach()
if(NOT IS_ABSOLUTE "${PROGRAM}")
  message(FATAL_ERROR "${WRITER}: PROGRAM must be absolute: ${PROGRAM}")
endif()
if(PROGRAM MATCHES "[\n\r]")
  message(FATAL_ERROR "${WRITER}: a line break in the program's path cannot be written into ${KIND}")
endif()

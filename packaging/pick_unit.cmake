# Writes the user service that runs quillop-pick for one identity, with ExecStart naming
# PROGRAM.
#   cmake -DTEMPLATE=quillop-pick@.service.in -DOUTPUT=quillop-pick@.service -DPROGRAM=/abs/quillop-pick -P ...
# Included by the install rules, where the program's folder is known only at install time.
foreach(var TEMPLATE OUTPUT PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pick_unit.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT IS_ABSOLUTE "${PROGRAM}")
  message(FATAL_ERROR "pick_unit.cmake: PROGRAM must be absolute: ${PROGRAM}")
endif()
if(PROGRAM MATCHES "[\n\r]")
  message(FATAL_ERROR "pick_unit.cmake: a line break in the program's path cannot be written "
                      "into a unit file")
endif()

# The path goes in double quotes: inside them " and \ take a backslash, and % (a specifier)
# and $ (a variable) are doubled, so the path is taken as it stands.
string(REPLACE "\\" "\\\\" program "${PROGRAM}")
string(REPLACE "\"" "\\\"" program "${program}")
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "$" "$$" program "${program}")
set(PROGRAM "${program}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE UNIX)

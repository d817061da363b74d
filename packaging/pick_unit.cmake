# Writes the user service that runs quillop-pick for one identity, with ExecStart naming
# PROGRAM.
#   cmake -DTEMPLATE=quillop-pick@.service.in -DOUTPUT=quillop-pick@.service -DPROGRAM=/abs/quillop-pick -P ...
# Included by the install rules, where the program's folder is known only at install time.
set(WRITER pick_unit.cmake)
set(KIND "a unit file")
include("${CMAKE_CURRENT_LIST_DIR}/program_file.cmake")

# systemd takes the program's own name in double quotes with only % (a specifier) doubled,
# and refuses one holding a quote or a backslash: such a path is run by env instead, as an
# argument, where " and \ take a backslash and $ (a variable) is doubled as well.
string(REPLACE "%" "%%" program "${PROGRAM}")
if(program MATCHES "[\"'\\]")
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "\"" "\\\"" program "${program}")
  string(REPLACE "$" "$$" program "${program}")
  set(PROGRAM "/usr/bin/env \"${program}\"")
else()
  set(PROGRAM "\"${program}\"")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE UNIX)

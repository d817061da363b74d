# Writes the desktop entry from its template with an absolute Exec= naming PROGRAM.
#   cmake -DTEMPLATE=quillop.desktop.in -DOUTPUT=quillop.desktop -DPROGRAM=/abs/quillop -P ...
# Also included by the install rules, where the program's folder is known only at install time.
set(WRITER desktop_entry.cmake)
set(KIND "a desktop entry")
include("${CMAKE_CURRENT_LIST_DIR}/program_file.cmake")

# The path goes in double quotes, so spaces and the reserved characters are taken literally.
# Inside quotes ", `, $ and \ take a backslash; then the string escaping of the whole value
# doubles every backslash; % is doubled because it starts a field code.
string(REPLACE "\\" "\\\\" exec "${PROGRAM}")
string(REGEX REPLACE "([\"`$])" "\\\\\\1" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(QUILLOP_DESKTOP_EXEC "\"${exec}\"")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE UNIX)

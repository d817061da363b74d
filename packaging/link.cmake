# Install-time: LINK_DIR/NAME becomes a relative symbolic link to TARGET (relative, so the
# installed tree can be moved or staged with DESTDIR); the link joins the install manifest so
# that an uninstall removes it as well.
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${LINK_DIR}")
file(MAKE_DIRECTORY "${dir}")
message(STATUS "Installing: ${dir}/${NAME} -> ${TARGET}")
file(CREATE_LINK "${TARGET}" "${dir}/${NAME}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dir}/${NAME}")

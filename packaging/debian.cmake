# The Debian package (cpack in the package's build; scripts/package makes it): CPack's DEB
# generator over the normal install rules with the prefix /usr, dependencies found by
# dpkg-shlibdeps, and the files Debian's policy asks for in /usr/share/doc/quillop.
# Reproducible: every date comes from SOURCE_DATE_EPOCH (scripts/package sets it to the time
# of the commit), which string(TIMESTAMP), help2man and CPack's archive writer all honour,
# and QT_RCC_SOURCE_DATE_OVERRIDE for the resources compiled into the program.
if(NOT QUILLOP_MANPAGES)
  message(FATAL_ERROR "the package needs its man pages: install help2man")
endif()

# The upstream version is the packages' one (1.60~beta1 for the program's 1.60ß1).
set(QUILLOP_DEBIAN_REVISION 1)
set(upstream_version ${QUILLOP_PACKAGE_VERSION})
set(QUILLOP_DEBIAN_VERSION "${upstream_version}-${QUILLOP_DEBIAN_REVISION}")
set(QUILLOP_DEBIAN_MAINTAINER "The Quillop developers <${QUILLOP_CONTACT_ADDRESS}>")
string(TIMESTAMP QUILLOP_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(debian ${CMAKE_CURRENT_LIST_DIR}/debian)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/quillop)
configure_file(${debian}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(quillop_debian_changelog ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${debian}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${doc})
install(FILES ${debian}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quillop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillop)
set(CPACK_PACKAGE_VENDOR "The Quillop developers")
set(CPACK_PACKAGE_CONTACT "${QUILLOP_DEBIAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tray program that keeps a mail signature fresh")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Quillop keeps a text file, typically the signature file a mail program
appends to every message, fresh with a tagline chosen at random. It lives in
the notification area, picks a new tagline every few minutes, on demand, or
from a list, and writes the destination file from a template.
.
The companion program quillop-pick makes one pick on the command line, for
mail programs that take their signature from a command, for cron and for
scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_VERSION ${upstream_version})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLOP_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the platform for a Wayland session
# without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The portable archive (cpack): one top folder holding the programs, the icon, the examples, README.md,
# LICENSE (the sources' MIT licence) and COPYING (the GPL-3, under which quillop goes, as it
# links QScintilla); it runs wherever it is unpacked, and quillop.ini appears beside the program at its
# first exit. Its rules belong to the "portable" component only, which a plain
# cmake --install leaves out.
install(TARGETS ${quillop_programs} RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/COPYING
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
if(TARGET quillop)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/taglines.txt ${PROJECT_SOURCE_DIR}/examples/signature.txt
          DESTINATION examples COMPONENT portable EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/quillop-256.png DESTINATION . RENAME quillop.png
          COMPONENT portable EXCLUDE_FROM_ALL)
endif()

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME quillop)
set(CPACK_PACKAGE_VENDOR "The Quillop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps a signature file fresh with a random tagline")
set(CPACK_PACKAGE_FILE_NAME "quillop-${QUILLOP_PACKAGE_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL portable)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

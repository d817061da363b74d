# Install rules. For scripts/install the programs live in a folder of their own that the user
# can write, because there quillop.ini is kept beside the program file; bin/ holds links into
# it. The package's build (QUILLOP_SYSTEM_INSTALL) puts them straight into bin/: its settings
# live in each user's config folder. Nothing here names a home folder: the prefix comes from
# cmake --install --prefix (scripts/install passes ~/.local).
include(GNUInstallDirs)
if(QUILLOP_SYSTEM_INSTALL)
  set(appdir_default ${CMAKE_INSTALL_BINDIR})
else()
  set(appdir_default lib/quillop)
endif()
set(QUILLOP_INSTALL_APPDIR "${appdir_default}" CACHE STRING
    "Folder of the programs (and of the user's quillop.ini), below the prefix")

set(quillop_programs quillop-pick)
if(TARGET quillop)
  list(PREPEND quillop_programs quillop)
endif()

install(TARGETS ${quillop_programs} RUNTIME DESTINATION ${QUILLOP_INSTALL_APPDIR})

file(RELATIVE_PATH quillop_link_target "/p/${CMAKE_INSTALL_BINDIR}" "/p/${QUILLOP_INSTALL_APPDIR}")
if(NOT quillop_link_target STREQUAL "")
  foreach(program IN LISTS quillop_programs)
    install(CODE "
      set(LINK_DIR \"${CMAKE_INSTALL_BINDIR}\")
      set(NAME \"${program}\")
      set(TARGET \"${quillop_link_target}/${program}\")
      include(\"${CMAKE_CURRENT_LIST_DIR}/link.cmake\")")
  endforeach()
endif()

# quillop-pick@.service and .timer: a pick for one identity at login and every few minutes,
# for a mail program that reads one signature file per identity. User units go where the
# user's systemd looks: /usr/lib/systemd/user for the package, share/systemd/user of the
# prefix for scripts/install (~/.local/share/systemd/user).
if(QUILLOP_SYSTEM_INSTALL)
  set(quillop_units_dir lib/systemd/user)
else()
  set(quillop_units_dir ${CMAKE_INSTALL_DATADIR}/systemd/user)
endif()
set(pick_service ${CMAKE_BINARY_DIR}/packaging/quillop-pick@.service)
install(CODE "
  get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/systemd/quillop-pick@.service.in\")
  set(OUTPUT \"${pick_service}\")
  set(PROGRAM \"\${prefix}/${QUILLOP_INSTALL_APPDIR}/quillop-pick\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/pick_unit.cmake\")")
install(FILES ${pick_service} ${PROJECT_SOURCE_DIR}/packaging/systemd/quillop-pick@.timer
        DESTINATION ${quillop_units_dir})

if(TARGET quillop)
  # The examples a first start offers; the program finds them from where it lives.
  set(examples ${CMAKE_INSTALL_DATADIR}/quillop/examples)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/taglines.txt ${PROJECT_SOURCE_DIR}/examples/signature.txt
          DESTINATION ${examples})
  file(RELATIVE_PATH examples_from_program "/p/${QUILLOP_INSTALL_APPDIR}" "/p/${examples}")
  target_compile_definitions(quillop PRIVATE QUILLOP_EXAMPLES_FROM_PROGRAM="${examples_from_program}")

  set(resources ${PROJECT_SOURCE_DIR}/resources)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${resources}/quillop-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME quillop.png)
  endforeach()

  # Exec= names the installed program, so the entry is written once the prefix is known.
  set(entry ${CMAKE_BINARY_DIR}/packaging/quillop.desktop)
  install(CODE "
    get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    set(TEMPLATE \"${resources}/quillop.desktop.in\")
    set(OUTPUT \"${entry}\")
    set(PROGRAM \"\${prefix}/${QUILLOP_INSTALL_APPDIR}/quillop\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake\")")
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${resources}/org.example.quillop.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

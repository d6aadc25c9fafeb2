# What `cmake --install` puts where: both programs, the help document, and on free desktops the launcher, the
# software-centre entry, the icons, the manual pages and the bash completion; then the package rules.
include(GNUInstallDirs)

# Distributions name the documentation folder after the package, in lower case (/usr/share/doc/morvane2);
# a folder given on the command line is kept.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane2")
endif()

if(WIN32)
  # One folder, as Windows programs are unpacked: both programs, the help beside them, qt.conf and Qt's Japanese
  # texts, and a read-me for Windows users.
  install(TARGETS morvane2-cli RUNTIME DESTINATION .)
  if(TARGET morvane2)
    install(TARGETS morvane2 RUNTIME DESTINATION .)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION help)
    install(FILES ${PROJECT_BINARY_DIR}/app/qt.conf DESTINATION .)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/app/translations/ DESTINATION translations)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows/README-ja.txt DESTINATION .)
else()
  install(TARGETS morvane2-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET morvane2 AND NOT WIN32)
  install(TARGETS morvane2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The windowed program opens help/index.html beside itself (a build tree, a Windows folder) or, installed,
  # ../share/doc/morvane2/help from its bin folder.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/help)
endif()

if(NOT WIN32)
  set(_desktop ${PROJECT_SOURCE_DIR}/desktop)

  if(TARGET morvane2)
    install(FILES ${_desktop}/morvane2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${_desktop}/org.morvane2.Morvane2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${_desktop}/icons/morvane2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    # The PNGs are committed, drawn from the SVG with: rsvg-convert -w N -h N morvane2.svg -o morvane2-N.png
    foreach(_size 16 32 48 64 128 256)
      install(FILES ${_desktop}/icons/morvane2-${_size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
        RENAME morvane2.png)
    endforeach()
  endif()

  # Manual pages go out compressed, as distributions ship them; -n keeps the output the same from build to build.
  find_program(MORVANE2_GZIP gzip)
  set(_pages morvane2-cli)
  if(TARGET morvane2)
    list(APPEND _pages morvane2)
  endif()
  set(_manOutputs)
  foreach(_page IN LISTS _pages)
    set(_source ${PROJECT_SOURCE_DIR}/man/${_page}.1)
    if(MORVANE2_GZIP)
      set(_output ${PROJECT_BINARY_DIR}/man/${_page}.1.gz)
      add_custom_command(OUTPUT ${_output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${MORVANE2_GZIP} -9 -n -c ${_source} > ${_output}
        DEPENDS ${_source}
        COMMENT "Compressing the manual page ${_page}(1)"
        VERBATIM)
      list(APPEND _manOutputs ${_output})
    else()
      list(APPEND _manOutputs ${_source})
    endif()
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${_manOutputs})
  install(FILES ${_manOutputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # bash-completion loads a command's completion on first use from a file named after the command.
  install(FILES ${PROJECT_SOURCE_DIR}/completion/morvane2-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME morvane2-cli)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Morvane2Package.cmake)

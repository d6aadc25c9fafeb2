# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where: both programs, the help document, and on free desktops the launcher, the
# software-centre entry, the icons, the manual pages and the bash completion; then the package rules.
# Two components, one package each: cli (morvane2-cli, its manual page and completion, the licence) and gui
# (the window with everything a desktop reads for it).
include(GNUInstallDirs)

# Distributions name the documentation folder after the package, in lower case (/usr/share/doc/morvane2);
# a folder given on the command line is kept.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane2")
endif()

if(WIN32)
  # One folder, as Windows programs are unpacked: both programs, the help beside them, qt.conf and Qt's Japanese
  # texts, and a read-me for Windows users.
  install(TARGETS morvane2-cli RUNTIME DESTINATION . COMPONENT cli)
  if(TARGET morvane2)
    install(TARGETS morvane2 RUNTIME DESTINATION . COMPONENT gui)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION help COMPONENT gui)
    install(FILES ${PROJECT_BINARY_DIR}/app/qt.conf DESTINATION . COMPONENT gui)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/app/translations/ DESTINATION translations COMPONENT gui)
    include(${CMAKE_CURRENT_LIST_DIR}/Morvane2WindowsNotices.cmake)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows/README-ja.txt ${PROJECT_SOURCE_DIR}/COPYING DESTINATION .
    COMPONENT cli)
else()
  install(TARGETS morvane2-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
endif()
if(TARGET morvane2 AND NOT WIN32)
  install(TARGETS morvane2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gui)
  # The windowed program opens help/index.html beside itself (a build tree, a Windows folder) or, installed,
  # ../share/doc/morvane2/help from its bin folder.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/help COMPONENT gui)
endif()

if(NOT WIN32)
  set(_desktop ${PROJECT_SOURCE_DIR}/desktop)

  if(TARGET morvane2)
    install(FILES ${_desktop}/morvane2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
    install(FILES ${_desktop}/org.morvane2.Morvane2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
      COMPONENT gui)
    # The context-menu entries of the file managers that read them from the system: Dolphin and Nemo.
    install(FILES ${_desktop}/morvane2-servicemenu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus
      RENAME morvane2.desktop COMPONENT gui)
    install(FILES ${_desktop}/morvane2.nemo_action DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions COMPONENT gui)
    install(FILES ${_desktop}/icons/morvane2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
      COMPONENT gui)
    # The PNGs are committed, drawn from the SVG with: rsvg-convert -w N -h N morvane2.svg -o morvane2-N.png
    foreach(_size 16 32 48 64 128 256)
      install(FILES ${_desktop}/icons/morvane2-${_size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
        RENAME morvane2.png COMPONENT gui)
    endforeach()
  endif()

  # Manual pages go out compressed, as distributions ship them; -n keeps the output the same from build to build.
  find_program(MORVANE2_GZIP gzip)
  set(_pages morvane2-cli)
  if(TARGET morvane2)
    list(APPEND _pages morvane2)
  endif()
  set(_manOutputs)
  set(_component_morvane2-cli cli)
  set(_component_morvane2 gui)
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
    else()
      set(_output ${_source})
    endif()
    list(APPEND _manOutputs ${_output})
    install(FILES ${_output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${_component_${_page}})
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${_manOutputs})

  # bash-completion loads a command's completion on first use from a file named after the command.
  install(FILES ${PROJECT_SOURCE_DIR}/completion/morvane2-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME morvane2-cli COMPONENT cli)

  # What Debian puts in each package's documentation folder: the copyright in its machine-readable form and
  # the changelog, compressed (without gzip, as it is).
  set(_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  if(MORVANE2_GZIP)
    set(_changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  endif()
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
    COMMAND ${MORVANE2_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  add_custom_target(debian-changelog ALL DEPENDS ${_changelog})
  set(_docPackages morvane2-cli)
  if(TARGET morvane2)
    list(APPEND _docPackages morvane2)
  endif()
  foreach(_package IN LISTS _docPackages)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${_changelog}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_package} COMPONENT ${_component_${_package}})
  endforeach()
  if(TARGET morvane2)
    # The help registered with doc-base, so that documentation browsers list it.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/morvane2.doc-base DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base
      RENAME morvane2 COMPONENT gui)
  endif()
  # A stripped install (the packages) drops the compiler's notes too, as Debian's own packages do.
  foreach(_program morvane2-cli morvane2)
    if(TARGET ${_program} AND CMAKE_OBJCOPY)
      install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${_program}\")
endif()" COMPONENT ${_component_${_program}})
    endif()
  endforeach()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Morvane2Package.cmake)

# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest from the distribution's sources (the same for native and cross builds) and one helper to register a test.
if(MORVANE2_TESTS)
  enable_testing()
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endif()
endif()

# morvane2_private_journals(TEST): the runs of a test keep their journals in a folder of that test's own, never
# in the user's, and two tests running at once never replay each other's.
# Its runtime folder is its own too, so that a window it opens never takes the files of another test's start
# (nor of the user's desktop) handed over through the socket there.
function(morvane2_private_journals name)
  set(_runtime ${CMAKE_BINARY_DIR}/test-runtime/${name})
  file(MAKE_DIRECTORY ${_runtime})
  file(CHMOD ${_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/${name}"
                                                        "XDG_RUNTIME_DIR=${_runtime}")
endfunction()

# morvane2_add_gtest(NAME SOURCES src... LIBS lib...)
# One executable, one ctest entry: discovery at build time would have to start Wine when cross-building.
function(morvane2_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  morvane2_private_journals(${name})
endfunction()

# morvane2_qt_test_platform(NAME): the Qt Test executable NAME runs on the offscreen platform on Windows too.
# Under Wine a variable reaches the Windows program only with WINE before its name (Wine keeps the build machine's
# QT_* to itself); the static Qt links the offscreen plugin only when asked, and that platform takes its fonts
# from one folder (the IPA fonts, so that Japanese text has widths as on a Japanese Windows). Qt Test writes to the
# debugger instead of standard output when standard error is no console, unless told otherwise.
function(morvane2_qt_test_platform name)
  if(NOT WIN32)
    return()
  endif()
  target_link_libraries(${name} PRIVATE Qt6::QOffscreenIntegrationPlugin Qt6::QOffscreenIntegrationPlugin_init)
  set(_fonts ${CMAKE_BINARY_DIR}/test-fonts)
  file(MAKE_DIRECTORY ${_fonts})
  # The IPA fonts, DejaVu Sans, and FreeSans for the control pictures, as the Linux tests find them.
  file(GLOB _found /usr/share/fonts/opentype/ipafont-*/*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
       /usr/share/fonts/truetype/freefont/FreeSans.ttf)
  foreach(_font IN LISTS _found)
    get_filename_component(_file ${_font} NAME)
    if(NOT EXISTS ${_fonts}/${_file})
      file(CREATE_LINK ${_font} ${_fonts}/${_file} SYMBOLIC)
    endif()
  endforeach()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR=Z:${_fonts}
    WINEQT_FORCE_STDERR_LOGGING=1)
endfunction()

# morvane2_neutral_locale(): called at the end of each tests/ folder. The programs choose their language from the
# locale, so every native test of the folder starts under the neutral one (the tables in Japanese, the CLI's own
# texts in English) whatever the machine's; a test that wants another sets it itself. Under Wine the locale stays
# Japanese, which Wine's code page 932 needs.
function(morvane2_neutral_locale)
  if(WIN32)
    return()
  endif()
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    set_property(TEST ${_test} APPEND PROPERTY ENVIRONMENT LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8)
  endforeach()
endfunction()

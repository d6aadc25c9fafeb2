# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2_add_qt_test(NAME SOURCE LIB): one Qt Test executable linked with LIB and its ctest entry, on the offscreen
# platform with settings kept away from the user's own. The source's folder is an include folder (local fixtures).
function(morvane2_add_qt_test name source lib)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${lib} testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config-${name}")
  morvane2_private_journals(${name})
  morvane2_qt_test_platform(${name})
endfunction()

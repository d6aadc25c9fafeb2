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
function(morvane2_private_journals name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/${name}")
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

# SPDX-License-Identifier: GPL-3.0-or-later
# Build switches and the warning flags every target gets.
option(MORVANE2_TESTS "Build the tests" ON)
if(CMAKE_CROSSCOMPILING)
  # The windowed program needs a Qt for the target (for Windows: scripts/qt-windows.sh and MORVANE2_QT_WINDOWS).
  if(MORVANE2_QT_WINDOWS)
    set(_gui_default ON)
  else()
    set(_gui_default OFF)
  endif()
  set(_bench_default OFF)
else()
  set(_gui_default ON)
  set(_bench_default ON)
endif()
option(MORVANE2_GUI "Build the Qt front end (morvane2)" ${_gui_default})
option(MORVANE2_BENCH "Build the benchmarks" ${_bench_default})
option(MORVANE2_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MORVANE2_FUZZ "Build the libFuzzer targets in fuzz/ (clang only; scripts/fuzz.sh sets this up)" OFF)

add_compile_options(-Wall -Wextra)
if(MORVANE2_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MORVANE2_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Every library the fuzz targets link gets libFuzzer's coverage and both sanitizers; the targets add the main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT MORVANE2_SANITIZE AND NOT MORVANE2_FUZZ)
  # The hardening Debian's packages carry: checked buffer functions where the optimiser can see sizes, position
  # independent programs, and the relocations resolved and made read-only at start.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # One self-contained executable per program and test: Wine then needs no mingw DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

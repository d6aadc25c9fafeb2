# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with mingw-w64 (the POSIX-threads variant, which std::thread needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries and headers come from the cross sysroot only; programs (code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The Qt for Windows that scripts/qt-windows.sh builds, where the build names its folder
# (-DMORVANE2_QT_WINDOWS=PREFIX): its packages are searched there, and its tools (moc, rcc, uic) are the build
# machine's Qt of the same version. Without it only the parts without Qt are built.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE2_QT_WINDOWS)
if(MORVANE2_QT_WINDOWS)
  list(PREPEND CMAKE_PREFIX_PATH ${MORVANE2_QT_WINDOWS}/lib/cmake)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${MORVANE2_QT_WINDOWS})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows ZIP carries beside the programs for their licences: Qt's licence texts and the notices of the
# third-party code the static Qt links in (its bundled libraries, found in the Qt build), and SOURCE.txt, which
# says where the corresponding source of Morvane2 and of that Qt is.
set(_notices ${PROJECT_BINARY_DIR}/notices)
file(MAKE_DIRECTORY ${_notices})

# The Qt build: its version, and the Debian source package and patches scripts/qt-windows.sh builds it from.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/qt-windows.sh _line REGEX "^source_package=")
string(REGEX REPLACE "^source_package=" "" MORVANE2_QT_SOURCE_PACKAGE "${_line}")
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/qt-windows.sh _line REGEX "^debian_version=")
string(REGEX REPLACE "^debian_version=" "" MORVANE2_QT_DEBIAN_VERSION "${_line}")
string(REGEX REPLACE "\\+.*" "" MORVANE2_QT_VERSION "${MORVANE2_QT_DEBIAN_VERSION}")
file(GLOB _patches RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/scripts/qt-patches/*.patch)
list(SORT _patches)
set(MORVANE2_QT_PATCH_LIST "")
foreach(_patch IN LISTS _patches)
  string(APPEND MORVANE2_QT_PATCH_LIST "     ${_patch}\n")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/app/windows/SOURCE.txt.in ${_notices}/SOURCE.txt @ONLY NEWLINE_STYLE CRLF)

# Qt's licences (LGPL-3 or GPL-2 or GPL-3; this program takes the GPL-3) and Debian's copyright file of the
# source package, which names every third-party part of it with its licence text in full.
find_file(MORVANE2_QT_COPYRIGHT copyright PATHS /usr/share/doc/libqt6core6 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)
set(_licenses ${PROJECT_BINARY_DIR}/notices/licenses/Qt)
file(MAKE_DIRECTORY ${_licenses})
foreach(_text LGPL-3 GPL-2 GPL-3)
  configure_file(/usr/share/common-licenses/${_text} ${_licenses}/${_text}.txt COPYONLY)
endforeach()
configure_file(${MORVANE2_QT_COPYRIGHT} ${_licenses}/copyright.txt COPYONLY)

# The third-party code in the programs, each with its licence: Qt's bundled libraries as the Qt build holds
# them, and the parts of Qt Core and Qt Gui that always come with them.
set(_bundled_Freetype "FreeType (src/3rdparty/freetype): FTL or GPL-2+")
set(_bundled_Harfbuzz "HarfBuzz (src/3rdparty/harfbuzz-ng): MIT (Harfbuzz)")
set(_bundled_Libpng "libpng (src/3rdparty/libpng): libpng")
set(_bundled_Pcre2 "PCRE2 (src/3rdparty/pcre2): BSD-3-clause, sljit BSD-2-clause")
set(_bundled_ZLIB "zlib (src/3rdparty/zlib): Zlib")
file(GLOB _archives ${MORVANE2_QT_WINDOWS}/lib/libQt6Bundled*.a)
list(SORT _archives)
set(_list "")
foreach(_archive IN LISTS _archives)
  get_filename_component(_name ${_archive} NAME_WE)
  string(REGEX REPLACE "^libQt6Bundled" "" _name "${_name}")
  if(DEFINED _bundled_${_name})
    string(APPEND _list "- ${_bundled_${_name}}\r\n")
  else()
    message(FATAL_ERROR "The Qt build bundles ${_name}, whose notice THIRD-PARTY.txt does not name yet")
  endif()
endforeach()
foreach(_part
    "double-conversion (src/3rdparty/double-conversion): BSD-3-clause"
    "Easing equations by Robert Penner (src/3rdparty/easing): BSD-3-clause"
    "md4c (src/3rdparty/md4c): Expat (MIT)"
    "pixman (src/3rdparty/pixman): Expat (MIT)"
    "RFC 6234 SHA code (src/3rdparty/rfc6234): BSD-3-clause"
    "SHA-1 by Dominik Reichl (src/3rdparty/sha1): LGPL-3 or GPL-2"
    "SHA-3 Keccak code (src/3rdparty/sha3): CC0-1.0, brg_endian.h brg-endian"
    "TinyCBOR (src/3rdparty/tinycbor): Expat (MIT)"
    "Unicode Character Database and CLDR data in Qt Core: Unicode")
  string(APPEND _list "- ${_part}\r\n")
endforeach()
file(WRITE ${_notices}/THIRD-PARTY.txt
  "Third-party code in morvane2.exe (through Qt ${MORVANE2_QT_VERSION}, linked statically)\r\n\r\n"
  "${_list}\r\n"
  "The copyright holders and the full text of each licence are in licenses/Qt/copyright.txt (Debian's\r\n"
  "copyright file of ${MORVANE2_QT_SOURCE_PACKAGE} ${MORVANE2_QT_DEBIAN_VERSION}, the Qt source this build comes from),\r\n"
  "under the paths named above. morvane2-cli.exe holds no third-party code.\r\n")

install(FILES ${_notices}/SOURCE.txt ${_notices}/THIRD-PARTY.txt DESTINATION . COMPONENT gui)
install(DIRECTORY ${_notices}/licenses/ DESTINATION licenses COMPONENT gui)

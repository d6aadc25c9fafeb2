# SPDX-License-Identifier: GPL-3.0-or-later
# The packages `cpack` makes from the install rules: on Linux two Debian packages (cpack -G DEB), morvane2-cli
# from the cli component and morvane2 from the gui one; on Windows one ZIP holding both.
set(CPACK_PACKAGE_NAME morvane2)
set(CPACK_PACKAGE_VENDOR "Morvane2 developers")
set(CPACK_PACKAGE_CONTACT "Morvane2 developers <morvane2@pelkora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(WIN32)
  # On Linux each package's description begins with its own summary line (below).
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer converting case, 8.3 names and character widths")
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvane2)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET morvane2)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvane2 developers <morvane2@pelkora.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelkora.example/morvane2/")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME morvane2-cli)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME morvane2)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION x11)

# The long descriptions; CPack puts the summary line above each.
set(_what "Morvane2 renames every file of a list in one go: all upper case, upper case
only for valid 8.3 names, all lower case, the short name the file system
keeps, a forced 8+3 name, full-width or half-width characters (Japanese kana
aware, archive double extensions such as .tar.gz kept as one extension).
No file is ever overwritten, and every run is journaled so that it can be
put back after a crash or undone.")
set(CPACK_COMPONENT_CLI_DESCRIPTION "batch file renamer for scripts (command line)
${_what}
.
This package holds morvane2-cli, the program for the command line and
scripts, which needs no graphical toolkit.")
set(CPACK_COMPONENT_GUI_DESCRIPTION "batch file renamer with a Japanese Qt window
${_what}
.
This package holds morvane2, the Japanese window with its folder and file
views, the run log and the list of renamed files.")

# Each library the programs link comes from dpkg-shlibdeps; what the window only loads at run time is named
# here: the SVG image plugin draws the button pictures, a Japanese font stands in for the default "ＭＳ 明朝",
# and FreeSans draws the control pictures (U+2400 to U+2426) that names with control characters show.
set(_guiDepends "morvane2-cli (= ${PROJECT_VERSION})" "libqt6svg6"
  "fonts-ipafont-mincho | fonts-ipaexfont-mincho | fonts-ipafont-gothic | fonts-noto-cjk" "fonts-freefont-ttf")
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, xdg-utils, qt6-translations-l10n")
set(_cliDepends)
find_program(MORVANE2_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MORVANE2_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_CLI_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_GUI_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-shlibdeps the libraries are named by hand, at the versions of Debian 12.
  set(_cliDepends "libc6 (>= 2.34)" "libstdc++6 (>= 12)" "libgcc-s1 (>= 3.0)")
  list(APPEND _guiDepends ${_cliDepends} "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)")
endif()
list(JOIN _cliDepends ", " CPACK_DEBIAN_CLI_PACKAGE_DEPENDS)
list(JOIN _guiDepends ", " CPACK_DEBIAN_GUI_PACKAGE_DEPENDS)

include(CPack)

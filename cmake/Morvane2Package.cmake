# The packages `cpack` makes from the install rules: a Debian package (cpack -G DEB) on Linux, a ZIP on Windows.
set(CPACK_PACKAGE_NAME morvane2)
set(CPACK_PACKAGE_VENDOR "Morvane2 developers")
set(CPACK_PACKAGE_CONTACT "Morvane2 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer converting case, 8.3 names and character widths")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvane2)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME morvane2)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvane2 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Morvane2 renames every file of a list in one go: all upper case, upper case
only for valid 8.3 names, all lower case, the short name the file system
keeps, a forced 8+3 name, full-width or half-width characters (Japanese kana
aware, archive double extensions such as .tar.gz kept as one extension).
No file is ever overwritten. It has a Japanese Qt window (morvane2) and a
headless program for scripts (morvane2-cli).")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each library the programs link comes from dpkg-shlibdeps; what they only load at run time is named here:
# the SVG image plugin draws the button pictures, and a Japanese font stands in for the default "ＭＳ 明朝".
set(_depends)
if(TARGET morvane2)
  list(APPEND _depends "libqt6svg6" "fonts-ipafont-mincho | fonts-ipaexfont-mincho | fonts-ipafont-gothic | fonts-noto-cjk")
  # The control pictures (U+2400 to U+2426) that names with control characters show: FreeSans has them all.
  list(APPEND _depends "fonts-freefont-ttf")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, xdg-utils, qt6-translations-l10n")
endif()
find_program(MORVANE2_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MORVANE2_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-shlibdeps the libraries are named by hand, at the versions of Debian 12.
  list(APPEND _depends "libc6 (>= 2.34)" "libstdc++6 (>= 12)" "libgcc-s1 (>= 3.0)")
  if(TARGET morvane2)
    list(APPEND _depends "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)")
  endif()
endif()
list(JOIN _depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)

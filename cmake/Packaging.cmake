# One Debian package, kestrune, with both programs: `cpack -G DEB` in a Release build folder
# (tools/build-deb.sh does it and checks the result). Its dependencies are read from the
# binaries by dpkg-shlibdeps, so they follow whatever Qt and C++ library the build linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrune developers")
set(CPACK_PACKAGE_CONTACT "The Kestrune developers <kestrune@example.org>"
    CACHE STRING "The package's maintainer, name and address")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installer and editor of mods for YaBB forums")
# Lines of at most 80 characters, as Debian's tools show them unwrapped.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Kestrune installs and uninstalls mods on a YaBB forum: plain-text .mod files"
    "whose steps search the forum's Perl scripts for whole lines and replace them,"
    "or add text before or after them. Every step can be taken back, and a mod is"
    "applied wholly or not at all, through a crash-safe commit of the forum's files."
    ""
    "kestrune-cli does the same from a shell on the forum's server, with dry runs,"
    "unified diffs, a status that tells what the forum's files show of each mod,"
    "and plans of several mods."
    ""
    "Oxel writes and edits .mod files, checks them against a forum in memory, and"
    "makes a mod from an original and an edited copy of a forum.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrune.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opening a forum file or a link falls back on the desktop's default application.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

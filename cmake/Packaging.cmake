# The Debian package lexitorium, made by CPack from the install rules:
#   cpack -G DEB --config <build>/CPackConfig.cmake
# Its dependencies are what dpkg-shlibdeps finds the program linked against
# (Qt, the X11 platform plugin with Qt's GUI library, the sound server's
# client library, the C++ runtime), and what the program loads or uses at run
# time without linking it: the fonts, Qt's further platform plugins (the VNC
# platform it starts on without a display) and Qt's German translations.
set(LEXITO_PACKAGE_MAINTAINER "Lexitorium-Entwickler <lexitorium@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexitorium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LEXITO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer with a German user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Lexitorium keeps vocabulary files, lets you type in, edit, sort, mark and\n"
    "search their entries, drills them in both directions with learning stages\n"
    "1 to 10, prints the list and exports it as text.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LEXITO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")

include(CPack)

# What `cmake --install` puts in place beside the binary and its window front end, and
# the Debian package CPack builds from it: the manual page, a desktop entry and the
# program's icon.
include(GNUInstallDirs)

install(FILES packaging/morvante.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/morvante.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/morvante.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvante)
# The version the program itself reports (--version, the title screen).
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_VENDOR "MORVANTE")
set(CPACK_PACKAGE_CONTACT "MORVANTE developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven manager for 32 x 32, 16-colour icon files")
set(CPACK_PACKAGE_DESCRIPTION
    "Two panes of drives, directories and icon grids: drag to copy or move icons between them, delete and rename them, choose the background colour. A DOS program rebuilt together with the small PC it runs on, in an SDL2 window or headless for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links, as Debian 12 names their packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1, libstdc++6 (>= 12), libpng16-16, libsdl2-2.0-0 (>= 2.26)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

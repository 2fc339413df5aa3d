# What `cmake --install` puts in place beside the binary and its window front end, and
# the Debian package CPack builds from it: the manual page, a desktop entry, the
# program's icon, its AppStream metadata, and the copyright and changelog files where
# Debian keeps them.
include(GNUInstallDirs)

# The manual page and the changelog go in compressed, as Debian's policy asks: gzip at
# its highest level, without the file's name and time, so that the same text always
# gives the same bytes.
find_program(MORVANTE_GZIP gzip REQUIRED)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(packaging_gzipped)
foreach(pair IN ITEMS "morvante.1|morvante.1.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 gzipped)
  add_custom_command(OUTPUT ${packaging_out}/${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
    COMMAND ${MORVANTE_GZIP} -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/${source} > ${packaging_out}/${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${source}
    COMMENT "Compressing packaging/${source}" VERBATIM)
  list(APPEND packaging_gzipped ${packaging_out}/${gzipped})
endforeach()
add_custom_target(morvante_packaging_files ALL DEPENDS ${packaging_gzipped})

# The sample icons, made by the project's own generator, for a new icon library to
# start from (--library copies them from share/morvante/samples).
find_program(MORVANTE_PYTHON3 python3 REQUIRED)
file(GLOB samples_generator CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.py)
set(samples_out ${PROJECT_BINARY_DIR}/packaging/samples)
add_custom_command(OUTPUT ${samples_out}.made
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${samples_out}
  COMMAND ${MORVANTE_PYTHON3} -B ${PROJECT_SOURCE_DIR}/samples/make_samples.py ${samples_out}
  COMMAND ${CMAKE_COMMAND} -E touch ${samples_out}.made
  DEPENDS ${samples_generator}
  COMMENT "Making the sample icons" VERBATIM)
add_custom_target(morvante_samples ALL DEPENDS ${samples_out}.made)
install(DIRECTORY ${samples_out}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvante/samples)

set(MORVANTE_METAINFO_ID org.example.morvante)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/morvante)
install(FILES ${packaging_out}/morvante.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/morvante.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/morvante.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${MORVANTE_METAINFO_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright ${packaging_out}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvante)
# The version the program itself reports (--version, the title screen). Without a
# Debian revision it is a native package, whose changelog is changelog.gz.
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_VENDOR "MORVANTE")
set(CPACK_PACKAGE_CONTACT "MORVANTE developers <morvante@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven manager for 32 x 32, 16-colour icon files")
# One line of the control file's long description each; CPack indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Two panes of drives, directories and icon grids: drag to copy or move icons"
  "between them, delete and rename them, choose the background colour."
  "A DOS program rebuilt together with the small PC it runs on, in an SDL2"
  "window or headless for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is what dpkg-shlibdeps finds the binaries load, so it names exactly the
# packages of those libraries, at the versions of the symbols they use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Files owned by root, whoever builds the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package and CPack's work files land in the build directory, whatever directory
# cpack runs in (-B still chooses another).
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# No ldconfig calls for the modules, which are no libraries of the system's.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop-ldconfig.cmake)
include(CPack)

# What `cmake --install` puts under the prefix, the Debian package CPack makes of it, and the
# MS-DOS distribution folder of QEL.EXE.
include(GNUInstallDirs)

install(TARGETS qel brevo modem-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/doc/man/qel.1
  ${PROJECT_SOURCE_DIR}/doc/man/brevo.1
  ${PROJECT_SOURCE_DIR}/doc/man/modem-sim.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmont-tools)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/dos ${PROJECT_BINARY_DIR}/packaging/dos)

# Packaging takes what has been built; it must not start a build of everything (the package test
# runs cpack while other tests run).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME velmont-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmont)
set(CPACK_PACKAGE_CONTACT "Velmont Tools Team <tools@velmont.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Velmont modem firmware downloader (qel), its modem simulator, and the brevo object converter")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The package's dependencies are the shared libraries the programs really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/docs ${PROJECT_BINARY_DIR}/tests/docs)

# What `cmake --install` puts under the prefix, the Debian package CPack makes of it, and the
# MS-DOS distribution folder of QEL.EXE.
include(GNUInstallDirs)

install(TARGETS qel brevo modem-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog are installed compressed, as Debian keeps them: gzip -9 without a
# name or time stamp, so the same text always gives the same file.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed "")
foreach(file doc/man/qel.1 doc/man/brevo.1 doc/man/modem-sim.1 packaging/debian/changelog)
  get_filename_component(name ${file} NAME)
  set(copy ${PROJECT_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${copy}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${file}
    VERBATIM)
  list(APPEND compressed ${copy}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
list(FILTER compressed INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmont-tools)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${doc_dir})

# lintian takes brevo, a static position-independent program, for a shared library; its override
# says why not.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME velmont-tools)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/dos ${PROJECT_BINARY_DIR}/packaging/dos)

# Packaging takes what has been built; it must not start a build of everything (the package test
# runs cpack while other tests run).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME velmont-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmont)
set(CPACK_PACKAGE_CONTACT "Velmont Tools Team <tools@velmont.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velmont modem firmware flasher and 3D object converter")
set(CPACK_PACKAGE_DESCRIPTION [=[
qel replaces the firmware of a Velmont modem on a serial line: the Linux
program runs the MS-DOS program's own code on an emulated PC whose serial
port is a real line (a serial device, a pseudo-terminal or TCP). QEL.EXE,
the MS-DOS program, is under /usr/share/velmont-tools/dos.
modem-sim simulates the modem at the far end of the line for tests.
brevo converts Imagine TDDD objects into LightWave LWOB objects, repairing
the mesh on the way.]=])
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The package's dependencies are the shared libraries the programs really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)

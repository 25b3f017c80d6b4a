# QEL.EXE (and, with the tests, the DOSBox test programs) from the MS-DOS project in qel/platform/dos,
# configured with its own toolchain. The compiler flags of the environment and the build type are
# taken out of its configure step, so packagers' flags, sanitizers, -march or -flto given to this
# build never reach 16-bit code. It needs an x86 GNU toolchain (g++ -m16 and GNU ld).
if(NOT CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  message(STATUS "QEL.EXE needs an x86 g++ for its 16-bit code; not built on ${CMAKE_HOST_SYSTEM_PROCESSOR}")
  return()
endif()
find_program(QEL_DOS_GXX g++)
if(NOT QEL_DOS_GXX)
  message(STATUS "QEL.EXE needs g++ for its 16-bit code; not built")
  return()
endif()

include(ExternalProject)
set(QEL_DOS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/dos)
set(QEL_DOS_BINARY_DIR ${PROJECT_BINARY_DIR}/qel-dos CACHE INTERNAL "The MS-DOS build folder")
set(QEL_EXE_FILE ${PROJECT_BINARY_DIR}/bin/QEL.EXE CACHE INTERNAL "QEL.EXE")
if(BUILD_TESTING)
  set(dos_test_programs ${QEL_DOS_BINARY_DIR}/PROBE.EXE ${QEL_DOS_BINARY_DIR}/DELAY.EXE)
else()
  set(dos_test_programs "")
endif()
# Under make the MS-DOS build shares the main build's jobs.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(dos_build_command $(MAKE))
else()
  set(dos_build_command ${CMAKE_COMMAND} --build <BINARY_DIR>)
endif()
ExternalProject_Add(qel_exe
  SOURCE_DIR ${QEL_DOS_SOURCE_DIR}
  BINARY_DIR ${QEL_DOS_BINARY_DIR}
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env
    --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=ASMFLAGS --unset=LDFLAGS
    --unset=CMAKE_BUILD_TYPE --unset=CMAKE_TOOLCHAIN_FILE
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR} -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DCMAKE_TOOLCHAIN_FILE=<SOURCE_DIR>/toolchain.cmake
    -DQEL_GENERATED_DIR=${QEL_GENERATED_DIR}
    -DQEL_EXE_DIR=${PROJECT_BINARY_DIR}/bin
    -DQEL_DOS_TEST_PROGRAMS=${BUILD_TESTING}
    -DWERROR=${WERROR}
  BUILD_COMMAND ${dos_build_command}
  INSTALL_COMMAND ""
  # The MS-DOS project knows its own dependencies; it is asked every time.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${QEL_EXE_FILE} ${dos_test_programs}
  DEPENDS qel_image_files)

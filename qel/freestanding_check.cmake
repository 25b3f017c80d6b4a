# Compiles every portable qel source, and the generated image data, the way the MS-DOS build does:
# objects only. The sources are the list that QEL.EXE and the Linux libraries are built from.
include(${SOURCE_DIR}/qel/portable_sources.cmake)
list(TRANSFORM QEL_PORTABLE_SOURCES PREPEND ${SOURCE_DIR}/ OUTPUT_VARIABLE sources)
list(APPEND sources ${GENERATED_DIR}/qel/images/image_data.cpp)

# Only the compiler's own headers (stdint.h, stddef.h, stdarg.h and the like) are reachable, so an
# operating-system header fails here even where a 32-bit C library happens to be installed.
execute_process(COMMAND ${COMPILER} -print-file-name=include OUTPUT_VARIABLE compiler_headers
                OUTPUT_STRIP_TRAILING_WHITESPACE)

file(MAKE_DIRECTORY ${OBJECT_DIR})
set(failed "")
foreach(source IN LISTS sources)
  get_filename_component(name ${source} NAME_WE)
  execute_process(
    COMMAND ${COMPILER} -std=c++17 -m16 -march=i386 -ffreestanding -nostdlib -fno-exceptions -fno-rtti
            -fno-pic -fno-pie -Wall -Wextra -Werror -nostdinc -isystem ${compiler_headers} -I${SOURCE_DIR} -I${GENERATED_DIR}
            -c ${source} -o ${OBJECT_DIR}/${name}.o
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message("${source}:\n${errors}")
    list(APPEND failed ${source})
  endif()
endforeach()
list(LENGTH sources count)
if(failed)
  message(FATAL_ERROR "Not freestanding: ${failed}")
endif()
message("${count} sources compile freestanding in 16-bit code")

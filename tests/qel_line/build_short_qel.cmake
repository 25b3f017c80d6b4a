# Builds a second qel with the short firmware pair embedded: cmake -DSOURCE= -DBINARY= -DLOADER=
# -DMODEM= -P build_short_qel.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=Release
          -DQEL_LOADER_HEX=${LOADER} -DQEL_MODEM_HEX=${MODEM}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the short qel failed")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target qel -j${cores} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the short qel failed")
endif()

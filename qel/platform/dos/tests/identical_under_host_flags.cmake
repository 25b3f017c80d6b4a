# Builds QEL.EXE in a second build of the tree whose host settings are as hostile to 16-bit code as
# they come (sanitizers, link-time optimisation, -march=native, -O0, Debug, in the environment and in
# the cache), and compares it byte for byte with EXPECTED.
#   cmake -DSOURCE= -DBINARY= -DEXPECTED= -DCXX= -DSETTINGS=<-Dname=value;...> -P identical_under_host_flags.cmake
set(hostile "-O0 -march=native -flto=auto -fsanitize=address,undefined -fno-omit-frame-pointer")
set(ENV{CFLAGS} "${hostile}")
set(ENV{CXXFLAGS} "${hostile}")
set(ENV{LDFLAGS} "-flto=auto -fsanitize=address,undefined -Wl,-z,now")
# The build's own tools run during the build: leaks of theirs are not what this test is about.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g\ -mtune=native
          -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DSANITIZE=ON -DBUILD_TESTING=OFF ${SETTINGS}
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the build with hostile host flags failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target qel_exe RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building QEL.EXE with hostile host flags failed")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BINARY}/bin/QEL.EXE ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "QEL.EXE built with hostile host flags differs from ${EXPECTED}")
endif()
file(SHA256 ${EXPECTED} hash)
message("QEL.EXE identical under hostile host flags: sha256 ${hash}")

# The end-to-end tests of QEL.EXE against modem-sim, on DOSBox (tests/dosbox) and on QEMU and Bochs
# (tests/pc_models), built alike with the same simulated modem.

# add_qel_exe_end_to_end_test(TARGET SOURCE SESSION PREFIX): the test program TARGET from SOURCE on
# the machine's session library SESSION, its tests named PREFIX<Suite>.<Test>.
function(add_qel_exe_end_to_end_test target source session prefix)
  # The simulated modem's flash speed (bytes a second) and buffer for the whole download: faster
  # than the 11520 bytes a second of 115200 bit/s, and room for several of DOSBox's nullmodem
  # packets (about 12 ms of line each). It sends XOFF 8 bytes before its buffer is full, and over
  # the nullmodem far more than 8 bytes are on their way when the XOFF leaves, so a modem that needs
  # XOFF here would lose bytes whatever qel did. XOFF is tested with a modem that never sends XON.
  # Bochs keeps to the line's time too; QEMU does not, and its tests raise the speed
  # (tests/pc_models/qel_exe_models_test.cpp says why).
  set(modem_write_speed 100000)
  set(modem_buffer_size 4096)

  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${session} test_qel_exe_outcome GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    QEL_EXE="${QEL_EXE_FILE}"
    QEL_DOS_PROBE_EXE="${QEL_DOS_BINARY_DIR}/PROBE.EXE"
    MODEM_SIM="$<TARGET_FILE:modem-sim>"
    # The simulator checks the images byte for byte against the Intel HEX inputs the build embeds.
    QEL_LOADER_HEX_FILE="${QEL_EMBEDDED_LOADER_HEX}"
    QEL_MODEM_HEX_FILE="${QEL_EMBEDDED_MODEM_HEX}"
    MODEM_WRITE_SPEED="${modem_write_speed}"
    MODEM_BUFFER_SIZE="${modem_buffer_size}")
  add_dependencies(${target} qel_exe qel_image_files modem-sim)
  # A machine keeps a core busy, the simulator and the test another.
  gtest_discover_tests(${target} TEST_PREFIX ${prefix} PROPERTIES LABELS slow TIMEOUT 300 PROCESSORS 2)
endfunction()

# The portable qel sources, relative to the source root and in QEL.EXE's link order. The Linux
# libraries, the MS-DOS build and the freestanding check all take their sources from here, so a file
# cannot be in one build and missing from another.
set(QEL_PRINT_SOURCES
  qel/platform/print.cpp)
set(QEL_SETTINGS_SOURCES
  qel/settings/settings.cpp)
set(QEL_CONTROL_SOURCES
  qel/control/break_handler.cpp
  qel/control/confirm_settings.cpp
  qel/control/credits.cpp
  qel/control/exit_status.cpp
  qel/control/options.cpp
  qel/control/qel_main.cpp
  qel/control/status.cpp
  qel/control/usage.cpp
  qel/control/boot_handshake.cpp
  qel/control/config_script.cpp
  qel/control/download_firmware.cpp
  qel/control/download_steps.cpp
  qel/control/image_streaming.cpp
  qel/control/progress_bar.cpp)
set(QEL_IMAGES_SOURCES
  qel/images/crc16.cpp
  qel/images/validate_modem_code.cpp)
set(QEL_SERIAL_SOURCES
  qel/serial/byte_queue.cpp
  qel/serial/keyboard_lock.cpp
  qel/serial/serial_port.cpp
  qel/serial/timer_tick.cpp
  qel/serial/uart_isr.cpp)
set(QEL_PORTABLE_SOURCES
  ${QEL_PRINT_SOURCES} ${QEL_SETTINGS_SOURCES} ${QEL_CONTROL_SOURCES} ${QEL_IMAGES_SOURCES} ${QEL_SERIAL_SOURCES})

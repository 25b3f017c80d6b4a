#include "qel/platform/dos/dos_services.h"

#include "qel/platform/dos/interrupt_calls.h"

namespace {

uint16_t function(uint8_t number, uint8_t subfunction = 0) { return static_cast<uint16_t>(number << 8 | subfunction); }

uint16_t address_of(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

void dos_write(uint16_t handle, const char* data, uint16_t length) {
  Registers registers{};
  registers.ax = function(0x40);
  registers.bx = handle;
  registers.cx = length;
  registers.dx = address_of(data);
  interrupt_21h(&registers);
}

bool dos_open_for_reading(const char* path, uint16_t& handle) {
  Registers registers{};
  registers.ax = function(0x3D, 0x00);
  registers.dx = address_of(path);
  interrupt_21h(&registers);
  if (registers.flags & FLAGS_CARRY) return false;
  handle = registers.ax;
  return true;
}

int16_t dos_read(uint16_t handle, char* buffer, uint16_t length) {
  Registers registers{};
  registers.ax = function(0x3F);
  registers.bx = handle;
  registers.cx = length;
  registers.dx = address_of(buffer);
  interrupt_21h(&registers);
  if (registers.flags & FLAGS_CARRY) return -1;
  return static_cast<int16_t>(registers.ax);
}

void dos_close(uint16_t handle) {
  Registers registers{};
  registers.ax = function(0x3E);
  registers.bx = handle;
  interrupt_21h(&registers);
}

void dos_set_break_checking(bool on) {
  Registers registers{};
  registers.ax = function(0x33, 0x01);
  registers.dx = on ? 1 : 0;
  interrupt_21h(&registers);
}

void dos_direct_console_output(uint8_t character) {
  // DL = 0FFh would mean "read a key" instead; the program never writes that character.
  Registers registers{};
  registers.ax = function(0x06);
  registers.dx = character;
  interrupt_21h(&registers);
}

void dos_set_vector_to_program(uint8_t number, uint16_t offset) {
  Registers registers{};
  registers.ax = function(0x25, number);
  registers.dx = offset;
  interrupt_21h(&registers);
}

void dos_exit(uint8_t exit_status) {
  Registers registers{};
  registers.ax = function(0x4C, exit_status);
  interrupt_21h(&registers);
  for (;;) {
  }
}

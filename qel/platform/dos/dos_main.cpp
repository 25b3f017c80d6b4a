// From the startup code to main and back to DOS with main's result as the exit status.
#include "qel/platform/dos/command_line.h"
#include "qel/platform/dos/dos_services.h"
#include "qel/platform/dos/far_memory.h"

int main(int argc, char* argv[]);

extern "C" {
// Set by the startup code before anything else runs.
uint16_t psp_segment;
}

namespace {

const uint16_t psp_tail_length = 0x80;
const uint16_t psp_tail = 0x81;

CommandLine command_line;

}  // namespace

extern "C" [[noreturn]] void dos_main() {
  const uint8_t length = far_peek_byte(psp_segment, psp_tail_length);
  char tail[128];
  for (uint8_t i = 0; i < length && i < sizeof tail; ++i) {
    tail[i] = static_cast<char>(far_peek_byte(psp_segment, static_cast<uint16_t>(psp_tail + i)));
  }
  split_command_tail(tail, length, command_line);
  dos_exit(static_cast<uint8_t>(main(command_line.count, command_line.arguments)));
}

// The modem code chunks lie in the load module in front of the program segment (see qel_exe.ld),
// starting at its first paragraph, so their segments follow from CS alone.
#include "qel/platform/dos/far_memory.h"
#include "qel/platform/memory.h"

// Paragraphs from the start of the load module to the program segment: a linker symbol whose
// address is the number.
extern "C" char far_data_paragraphs[];

uint8_t far_byte(uint16_t segment, uint16_t offset) {
  const uint16_t load_segment =
      static_cast<uint16_t>(program_segment() - reinterpret_cast<uintptr_t>(far_data_paragraphs));
  return far_peek_byte(static_cast<uint16_t>(load_segment + segment), offset);
}

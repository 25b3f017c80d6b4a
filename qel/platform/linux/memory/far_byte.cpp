#include "qel/platform/memory.h"

#include "qel/images/modem_code_storage.h"

// A real-mode address over the image's storage: segment * 16 + offset.
uint8_t far_byte(uint16_t segment, uint16_t offset) {
  return modem_code_image[static_cast<uint32_t>(segment) * 16 + offset];
}

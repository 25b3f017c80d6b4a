// Where the chunks of the modem code really are: for the platform's far_byte alone. Everything
// else reads the modem code through chunk_table.
#pragma once

#include <stdint.h>

#include "qel/images/image_layout.h"

// The chunks one after another, each starting on a 16-byte boundary: chunk k begins at byte
// chunk_table.segments[k] * 16. Linked in a section of its own, ".far.modem_code", so that the
// MS-DOS layout can keep it out of the program's segment.
extern const uint8_t modem_code_image[modem_code_storage_length];

// Shows the settings and asks whether to download with them.
#pragma once

#include <stdint.h>

// STATUS_PROCEED on Y, STATUS_ABORTED on N (either case); every other key is ignored.
int16_t confirm_settings();

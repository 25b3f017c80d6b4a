// The hidden credits page, behind the access code /UZD.
#pragma once

#include <stdint.h>

// Gets the argument from the switch letter on. Shows the page and waits for a key when its first
// three characters are "UZD" in any case; returns STATUS_DONE either way.
int16_t show_credits(const char* text);

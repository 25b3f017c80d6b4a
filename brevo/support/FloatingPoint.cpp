/*
 * Puts the floating-point environment back to the C library's startup default.
 */
#include "brevo/support/FloatingPoint.h"

#include <cfenv>

void UseDefaultFloatingPoint() { std::fesetenv(FE_DFL_ENV); }

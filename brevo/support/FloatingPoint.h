#pragma once
// The floating-point environment every result depends on.

// Round to nearest with every floating-point exception masked. Called once at the start of the
// program (and of programs that run the conversion in process).
void UseDefaultFloatingPoint();

#pragma once
// One whole conversion: read the Imagine object file, repair its root object's mesh and write it as
// a LightWave object file.

// Exit status of a conversion: 0 when the output was written, 1 after any failure (an "Error: "
// line on standard error, or a failed mesh stage whose line is on standard output and whose output
// is the empty LightWave form). `prefix` may be null.
int ConvertFile(const char* inputName, const char* outputName, const char* prefix);

#pragma once
// One whole conversion: read the Imagine object file, repair the meshes of the objects to convert
// and write them in the format that the output name chooses (OutputFormat.h).

// Exit status of a conversion: 0 when the output was written, 1 after any failure (an "Error: "
// line on standard error, or a failed mesh stage whose line is on standard output). `prefix` may
// be null.
int ConvertFile(const char* inputName, const char* outputName, const char* prefix);

#pragma once
// The output side of a conversion to a LightWave object: create the file, run the mesh pipeline on
// the root object, write it when the pipeline succeeded and complete the file. Nothing runs and
// nothing but the error line is printed when the file cannot be created.

#include "brevo/mesh/PolyFace.h"

// Exit status: 0 when written; 1 after an "Error: " line, or after a failed mesh stage whose line is
// on standard output and whose output is the empty LightWave form. `prefix` may be null.
int ConvertToLightWave(const char* outputName, PolyFace* root, const char* prefix);

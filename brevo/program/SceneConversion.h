#pragma once
// The output side of a conversion to a scene format (glTF, OBJ, STL): every object of the file, in
// file order, each with faces through the mesh pipeline, then all of them to the writer that the
// format names.

#include "brevo/support/List.h"
#include "brevo/program/OutputFormat.h"
#include "brevo/mesh/PolyFace.h"

// `earlier` holds the top-level objects that `root` replaced, in file order. Exit status: 0 when
// written; 1 after an "Error: " line, or after a failed stage whose line is on standard output;
// after any failure, the files this run created are removed. `prefix` may be null.
int ConvertToScene(OutputFormat format, const char* outputName, const List& earlier, PolyFace* root,
                   const char* prefix);

#pragma once
// The input files of each benchmark case, made on first use and removed at exit.

#include "bench/brevo/Shapes.h"

#include <string>

struct Subject {
    std::string name;    // "<kind>/<faces>", the benchmark names' prefix
    const char* tddd;    // the shape as an Imagine object file
    const char* ply;     // the same mesh as a binary PLY file
    const char* output;  // a scratch path for written LightWave files
    const char* glb;     // a scratch path for written binary glTF files
    int faces;
};

const Subject& SubjectOf(const ShapeCase& shapeCase);

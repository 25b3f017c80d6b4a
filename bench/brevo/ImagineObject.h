#pragma once
// A generated shape as an Imagine object: its point, edge and face lists, and the TDDD file.

#include "bench/brevo/Shapes.h"

#include <string>
#include <vector>

struct ImagineLists {
    std::vector<FilePoint> points;
    std::vector<FileEdge> edges;
    std::vector<FileFace> faces;
};

// A side shared by several triangles is one edge record, stored in the direction of its first use;
// each face names its sides' edges in winding order, and the reader chains them.
ImagineLists ImagineListsOf(const Shape& shape);

// FORM TDDD { OBJ { DESC { NAME, PNTS, EDGE, FACE } TOBJ } }.
std::string TdddFile(const ImagineLists& lists, const std::string& name);

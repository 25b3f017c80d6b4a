#pragma once
// Shorthands for the chunks of an Imagine TDDD object description. Numbers are given as the file
// holds them (Imagine frame, point and edge numbers as stored).

#include "brevo/testing/IffBuilder.h"

#include <array>
#include <string>
#include <vector>

using FilePoint = std::array<double, 3>;
using FileEdge = std::array<std::uint32_t, 2>;
using FileFace = std::array<std::uint32_t, 3>;
using FileColour = std::array<std::uint32_t, 3>;

class TdddBuilder : public IffBuilder {
public:
    // FORM TDDD.
    TdddBuilder& BeginTddd();

    // NAME chunk holding exactly these bytes.
    TdddBuilder& Name(const std::string& bytes);
    TdddBuilder& Posi(double x, double y, double z);
    TdddBuilder& AxisChunk(const FilePoint& x, const FilePoint& y, const FilePoint& z);
    TdddBuilder& Points(const std::vector<FilePoint>& points);
    TdddBuilder& Edges(const std::vector<FileEdge>& edges);
    TdddBuilder& Faces(const std::vector<FileFace>& faces);
    // CLST, RLST or TLST with its own count.
    TdddBuilder& Colours(const char* id, const std::vector<FileColour>& colours);

    // A whole DESC chunk: NAME, then PNTS, EDGE and FACE of a tetrahedron (4 points, 6 edges,
    // 4 faces). The TOBJ that closes it is left to the caller.
    TdddBuilder& TetrahedronDesc(const std::string& name);
};

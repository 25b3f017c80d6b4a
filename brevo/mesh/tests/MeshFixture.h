#pragma once
// Builds PolyFace meshes for the mesh tests, filling the reader's lists as the loader would.

#include "brevo/mesh/PolyFace.h"

#include <array>
#include <memory>
#include <vector>

using Corners = std::array<int, 3>;  // point numbers of a triangle, in winding order
using EdgePoints = std::array<int, 2>;
using FaceEdges = std::array<int, 3>;  // edge numbers in chain order

// Points in the stored frame; edges and faces exactly as given.
std::unique_ptr<PolyFace> RawMesh(const std::vector<Vector>& points, const std::vector<EdgePoints>& edges,
                                  const std::vector<FaceEdges>& faces);

// Points and triangles; each side becomes one edge record shared by the triangles that use it,
// stored in the direction of its first use, and each face's edges are chained as the loader does.
std::unique_ptr<PolyFace> TriangleMesh(const std::vector<Vector>& points, const std::vector<Corners>& triangles);

// The same mesh after BuildTopology, which must succeed, with every triangle then wound as listed
// (the loader's chaining may have turned it), so later stages start from a known winding.
std::unique_ptr<PolyFace> BuiltMesh(const std::vector<Vector>& points, const std::vector<Corners>& triangles);

// The point numbers of a triangle's current winding.
Corners WindingOf(const PolyTriangle& triangle);

// A cube of side 2 around the origin, two triangles per side, every triangle wound so that its
// plane normal points out of the cube (or into it).
std::vector<Vector> CubePoints();
std::vector<Corners> CubeTriangles(bool outwards);

// Closed solids for the direction check, in the stored frame, every triangle wound so that its
// plane normal points out of the solid (or, with outwards false, into it).
struct Solid {
    std::vector<Vector> points;
    std::vector<Corners> triangles;
};
// A plate `thickness` thick whose outline is a star of `tips` points between the radii `outer`
// and `inner`, around the z axis; each face a fan from its centre.
Solid StarPlate(int tips, float outer, float inner, float thickness, bool outwards);
// The cube of CubePoints with a square pit `2 * halfWidth` wide and `depth` deep sunk into its
// top (z = 1); the cube's five whole sides are fans from their centres.
Solid PittedCube(float halfWidth, float depth, bool outwards);
// Both solids' points and triangles in one list, the second's numbers moved behind the first's.
Solid Together(const Solid& first, const Solid& second);

// The signed volume enclosed by the triangles of part p, in double: positive when their plane
// normals point out.
double PartVolume(const PolyFace& mesh, std::int32_t p);

// True when every edge used by two triangles is run in opposite directions by them.
bool ConsistentlyWound(const PolyFace& mesh);

#pragma once
// Reads a LightWave LWOB file back for the tests, sharing nothing with the writer, and checks what
// any consumer relies on: the chunk structure and sizes, indices in range, the winding of shared
// edges and the enclosed volume.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct LwobPolygon {
    std::vector<std::uint16_t> corners;
    std::uint16_t surface;
};

struct LwobFile {
    std::uint32_t formSize = 0;
    std::vector<std::string> chunkIds;  // in file order
    std::vector<std::uint32_t> chunkSizes;
    std::vector<std::string> surfaces;  // the names in SRFS
    std::vector<std::array<float, 3>> points;
    std::vector<LwobPolygon> polygons;
};

// Parses `bytes`. Returns an empty text when the file is well formed: FORM LWOB whose size is the
// file length less 8, every chunk inside it with an even size, SRFS, PNTS and POLS present, every
// point number in range and every surface number naming a surface. Otherwise the first problem.
std::string ReadLwob(const std::string& bytes, LwobFile& file);

// True when no two polygons run a shared edge in the same direction (nor one polygon twice).
bool SharedEdgesRunOpposite(const LwobFile& file);

// True when every edge is shared by exactly two polygons running it in opposite directions.
bool ClosedSurface(const LwobFile& file);

// Signed volume enclosed by the polygons; positive when (p1 - p0) x (p2 - p0) points outwards.
double EnclosedVolume(const LwobFile& file);

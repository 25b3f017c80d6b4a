#pragma once
// The bundled sample Imagine objects (IFF TDDD files), made in code so they can be regenerated and
// checked: a closed cube, an open fan, and an object of two separate parts.

#include <string>
#include <vector>

struct SampleObject {
    const char* fileName;  // as bundled under samples/
    std::string bytes;
};

// A cube of side 2 around the origin, two triangles per side (12 faces, 18 edges), named "Cube".
std::string CubeObject();
// Three coplanar triangles around one point, the middle one listed first, named "Fan".
std::string FanObject();
// Two tetrahedra side by side in one object description, named "TwoParts".
std::string TwoPartsObject();

std::vector<SampleObject> SampleObjects();

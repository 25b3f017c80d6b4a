#pragma once
// Test-only readers of the scene formats brevo writes (glTF binary and text, OBJ with MTL, binary
// STL). They share no code with the writers: they follow the formats' documents, and everything
// they find is handed back as plain triangles per node, so a test compares it with values worked
// out by hand.

#include <array>
#include <map>
#include <string>
#include <vector>

using Point = std::array<double, 3>;

struct ReadTriangle {
    std::array<Point, 3> corners;  // in the file's winding
    std::string material;          // empty where the format has none
};

struct ReadNode {
    std::string name;
    std::vector<int> children;  // node numbers
    std::vector<ReadTriangle> triangles;
    std::vector<int> faceCorners;  // OBJ: the corner count of each face as written
};

struct ReadScene {
    std::vector<ReadNode> nodes;
    std::vector<int> roots;                       // the scene's top-level nodes
    std::map<std::string, Point> materialColour;  // glTF baseColorFactor (linear) or MTL Kd
    std::vector<Point> stlNormals;                // STL: the stored normal of each triangle
};

// Each returns "" or what is wrong with the file.
std::string ReadGltf(const std::string& bytes, ReadScene& scene);  // .glb or .gltf by its first bytes
std::string ReadObj(const std::string& obj, const std::string& mtl, ReadScene& scene);
std::string ReadStl(const std::string& bytes, ReadScene& scene);

// Every triangle of the scene.
std::vector<ReadTriangle> AllTriangles(const ReadScene& scene);
// The volume the triangles enclose, by the divergence theorem: positive for a closed surface whose
// faces run counter-clockwise seen from outside.
double SignedVolume(const std::vector<ReadTriangle>& triangles);
// A triangle as text with its corners rotated to start at the least one, so that two triangles with
// the same corners in the same winding compare equal: "(x,y,z)(x,y,z)(x,y,z)".
std::string WindingKey(const ReadTriangle& triangle);

#pragma once
// Imagine files of triangles given by point numbers, for the scene format tests.

#include "brevo/testing/TdddBuilder.h"

#include <array>
#include <string>
#include <vector>

using Triangles = std::vector<std::array<std::uint32_t, 3>>;

// One DESC of the triangles; the edges are each triangle's sides, shared where two triangles meet,
// named in the order they first appear. With colours, a CLST chunk follows the faces.
void Desc(TdddBuilder& file, const std::string& name, const std::vector<FilePoint>& points, const Triangles& triangles,
          const std::vector<FileColour>& colours = {});

// A file of one such object.
std::string OneObjectFile(const std::string& name, const std::vector<FilePoint>& points, const Triangles& triangles,
                          const std::vector<FileColour>& colours = {});

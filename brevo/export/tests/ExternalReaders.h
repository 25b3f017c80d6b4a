#pragma once
// The real readers the scene formats are checked with: the Khronos glTF validator (run with node,
// installed by scripts/setup test) and Debian's assimp.

#include "brevo/export/tests/SceneReaders.h"

#include <string>
#include <vector>

// The validator's report on the files; `passed` when none has an error or a warning.
struct ValidatorReport {
    bool passed = false;
    std::string text;
};
ValidatorReport ValidateGltf(const std::vector<std::string>& paths);

// What `assimp info` says of a file.
struct AssimpSummary {
    std::string error;  // empty when assimp read the file
    long faces = -1;
    Point minimum{};
    Point maximum{};
};
AssimpSummary AssimpInfo(const std::string& path);

// The file as assimp re-exports it to OBJ, read back; "" or what went wrong.
std::string AssimpExportRead(const std::string& path, const std::string& scratchDirectory, ReadScene& scene);

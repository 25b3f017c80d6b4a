#pragma once
// Every object of an Imagine file in file order, as the scene writers take them: the top-level
// objects a later one replaced, then the root, each followed by its nested objects depth first.
// The scene names the objects without owning them, and keeps each object's face colours, which
// the mesh pipeline would release with the reader's face list.

#include "brevo/support/List.h"
#include "brevo/mesh/PolyFace.h"

#include <cstdint>

struct SceneObject {
    PolyFace* object;
    std::int32_t parent;     // position of the enclosing object in the scene; -1 at the top
    std::uint32_t* colours;  // 0x00RRGGBB of each face, or null when the object has no colour list
};

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Adds the trees of `earlier` (every one a PolyFace) and then of `root`; false when out of memory.
    bool Collect(const List& earlier, PolyFace* root);

    // Copies the face colours of object k from its face list; false when out of memory.
    bool KeepColours(std::int32_t k);

    const SceneObject& operator[](std::int32_t k) const { return items[k]; }

    std::int32_t count = 0;

private:
    bool AddTree(PolyFace* top);
    bool Add(PolyFace* object, std::int32_t parent);

    SceneObject* items = nullptr;
    std::int32_t capacity = 0;
};

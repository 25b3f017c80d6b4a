/*
 * Flattens trees of nested objects into one growing array, parents before their children. Collect
 * walks each top-level tree with AddTree, which appends through Add and records the parent as an
 * array position, so growing the array leaves those links valid. KeepColours later attaches a
 * copied colour array to an entry, and the destructor frees these copies but not the objects.
 */
#include "brevo/scene/Scene.h"

#include "brevo/support/Heap.h"

Scene::~Scene() {
    for (std::int32_t k = 0; k < count; ++k) {
        HeapFree(items[k].colours);
    }
    HeapFree(items);
}

bool Scene::Collect(const List& earlier, PolyFace* root) {
    // The list ends in a node whose next is null; it is no object, and an empty list starts with
    // it.
    for (Node* n = earlier.First(); n->next != nullptr; n = n->next) {
        if (!AddTree(static_cast<PolyFace*>(n))) {
            return false;
        }
    }
    return AddTree(root);
}

// Without recursion, since the nesting depth comes from the file: down to the first child, else on
// to the next sibling, else up until an ancestor has one.
bool Scene::AddTree(PolyFace* top) {
    Tree* current = top;
    std::int32_t parent = -1;
    while (true) {
        if (!Add(static_cast<PolyFace*>(current), parent)) {
            return false;
        }
        if (!current->children.IsEmpty()) {
            // Add has just appended current, so its position is count - 1.
            parent = count - 1;
            current = static_cast<Tree*>(current->children.First());
            continue;
        }
        while (true) {
            // Tested before the siblings, because those of top belong to Collect.
            if (current == top) {
                return true;
            }
            if (current->next->next != nullptr) {
                current = static_cast<Tree*>(current->next);
                break;
            }
            current = current->parent;
            // With A and B under the root and C under A, the order is root 0, A 1, C 2; leaving C
            // sets parent to items[1].parent = 0, which B then gets.
            parent = items[parent].parent;
        }
    }
}

bool Scene::Add(PolyFace* object, std::int32_t parent) {
    if (count == capacity) {
        const std::int32_t grown = capacity == 0 ? 16 : capacity * 2;
        auto* block = static_cast<SceneObject*>(HeapAllocate(static_cast<std::size_t>(grown) * sizeof(SceneObject)));
        if (block == nullptr) {
            return false;
        }
        for (std::int32_t k = 0; k < count; ++k) {
            block[k] = items[k];
        }
        HeapFree(items);
        items = block;
        capacity = grown;
    }
    items[count++] = SceneObject{object, parent, nullptr};
    return true;
}

bool Scene::KeepColours(std::int32_t k) {
    const PolyFace& object = *items[k].object;
    if (object.colours.count == 0) {
        return true;
    }
    auto* colours = static_cast<std::uint32_t*>(
        HeapAllocate(static_cast<std::size_t>(object.faceList.count) * sizeof(std::uint32_t)));
    if (colours == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < object.faceList.count; ++i) {
        colours[i] = object.colours[i];
    }
    items[k].colours = colours;
    return true;
}

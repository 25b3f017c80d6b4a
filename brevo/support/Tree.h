#pragma once
// A node that owns its children, kept in a List in the order they were added.

#include "brevo/support/List.h"
#include "brevo/support/Node.h"

#include <cstdint>

class Tree : public Node {
public:
    Tree() = default;

    // Destroys every child subtree (children in order, depth first), then unlinks from the parent.
    ~Tree() override;

    // Debug print to standard output: 2 × level spaces, then "Tree at %08lx".
    void Dump(std::int32_t level) const override;

    // Appends `child` to `children` and makes this tree its parent; the tree then owns it.
    void AddChild(Tree* child);

    Tree* parent = nullptr;  // null for a root
    List children;
};

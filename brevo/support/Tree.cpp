#include "Tree.h"

#include "Text.h"

// `children` is destroyed after this body and before the Node part unlinks the tree: children
// first, then the removal from the parent's list.
Tree::~Tree() = default;

void Tree::Dump(std::int32_t level) const {
    PrintIndent(level);
    Printf("Tree at %08lx\n", reinterpret_cast<unsigned long>(this));
}

void Tree::AddChild(Tree* child) {
    children.Append(child);
    child->parent = this;
}

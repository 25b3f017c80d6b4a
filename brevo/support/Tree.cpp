#include "brevo/support/Tree.h"

#include "brevo/support/Text.h"

// Nesting depth comes from the input file, so subtrees are not destroyed by recursion: the whole
// subtree is first lifted into `children` in depth-first order, each node's children right behind
// it, and `children`, destroyed after this body, then frees nodes that have no children of their
// own. The order in which the nodes are destroyed stays depth first.
Tree::~Tree() {
    for (Node* n = children.First(); n->next != nullptr; n = n->next) {
        Tree* child = static_cast<Tree*>(n);
        Node* behind = child;
        while (!child->children.IsEmpty()) {
            Tree* grandchild = static_cast<Tree*>(child->children.First());
            grandchild->Remove();
            grandchild->InsertAfter(behind);
            grandchild->parent = this;
            behind = grandchild;
        }
    }
}

void Tree::Dump(std::int32_t level) const {
    PrintIndent(level);
    Printf("Tree at %08lx\n", reinterpret_cast<unsigned long>(this));
}

void Tree::AddChild(Tree* child) {
    children.Append(child);
    child->parent = this;
}

/*
 * Links and unlinks nodes by rewriting their neighbours' pointers, without reference to the list.
 */
#include "brevo/support/Node.h"

#include "brevo/support/Text.h"

Node::~Node() { Remove(); }

void Node::Dump(std::int32_t level) const {
    PrintIndent(level);
    Printf("Node at %08lx\n", reinterpret_cast<unsigned long>(this));
}

void Node::Remove() {
    // A sentinel lacks one neighbour, so its destructor stops here.
    if (next == nullptr || prev == nullptr) {
        return;
    }
    next->prev = prev;
    prev->next = next;
}

void Node::InsertAfter(Node* w) {
    prev = w;
    // Read before w->next is overwritten; w must have a next.
    next = w->next;
    next->prev = this;
    w->next = this;
}

void PrintIndent(std::int32_t level) {
    for (std::int32_t i = 0; i < level; ++i) {
        Printf("  ");
    }
}

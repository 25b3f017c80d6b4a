#pragma once
// A link of an intrusive doubly linked list. A node unlinks itself without knowing its list,
// because every list ends in a sentinel on each side.

#include "brevo/support/Heap.h"

#include <cstdint>

class Node : public HeapObject {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Unlinks the node from its list.
    virtual ~Node();

    // Debug print to standard output: 2 × level spaces, then "Node at %08lx".
    virtual void Dump(std::int32_t level) const;

    // Unlinks the node when it is linked (both neighbours present); otherwise nothing.
    void Remove();

    // Links this node directly behind `w`, a real node or a head sentinel.
    void InsertAfter(Node* w);

    Node* next = nullptr;  // null only in a tail sentinel or an unlinked node
    Node* prev = nullptr;  // null only in a head sentinel or an unlinked node
};

// Writes 2 × level spaces (none for level <= 0) to standard output.
void PrintIndent(std::int32_t level);

#pragma once
// Header of an intrusive list that owns every node linked into it (each created with `new`).
// It holds two sentinel nodes: iterate with
//     for (Node* n = list.First(); n->next != nullptr; n = n->next) { ... }

#include "brevo/support/Heap.h"
#include "brevo/support/Node.h"

#include <cstdint>

class List : public HeapObject {
public:
    List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Destroys and frees every node, first to last.
    virtual ~List();

    // Debug print to standard output: 2 × level spaces, then "List at %08lx".
    virtual void Dump(std::int32_t level) const;

    // The first node; the tail sentinel when the list is empty.
    Node* First() const { return headSentinel.next; }
    // The last node; the head sentinel when the list is empty.
    Node* Last() const { return tailSentinel.prev; }
    bool IsEmpty() const { return First() == TailSentinel(); }

    Node* HeadSentinel() { return &headSentinel; }
    const Node* HeadSentinel() const { return &headSentinel; }
    const Node* TailSentinel() const { return &tailSentinel; }

    // Links `node` behind the last node.
    void Append(Node* node);

private:
    Node headSentinel;  // prev always null
    Node tailSentinel;  // next always null
};

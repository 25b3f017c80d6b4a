/*
 * Keeps nodes linked between two member sentinels, so appending and destroying need no empty-list
 * case.
 */
#include "brevo/support/List.h"

#include "brevo/support/Text.h"

List::List() {
    headSentinel.next = &tailSentinel;
    tailSentinel.prev = &headSentinel;
}

List::~List() {
    Node* n = headSentinel.next;
    for (;;) {
        Node* current = n;
        n = current->next;  // taken first: the destructor unlinks `current`
        // A null next marks the tail sentinel, a member that must not be deleted.
        if (n == nullptr) {
            break;
        }
        delete current;
    }
}

void List::Dump(std::int32_t level) const {
    PrintIndent(level);
    Printf("List at %08lx\n", reinterpret_cast<unsigned long>(this));
}

void List::Append(Node* node) { node->InsertAfter(tailSentinel.prev); }

#pragma once
// Last-in first-out work list on a ValueArray that grows by StackStep slots when full.

#include "brevo/support/ValueArray.h"

#include <cstdint>

constexpr std::int32_t StackStep = 64;

template <typename V>
class Stack : public ValueArray<V> {
public:
    // False when the stack was full and could not grow: the value is not stored, depth unchanged.
    bool Push(V value) {
        if (depth == this->capacity && !this->Extend(StackStep)) {
            return false;
        }
        this->items[depth] = value;
        ++depth;
        return true;
    }

    // The top value. Popping an empty stack yields V{} and leaves it empty, never reading below it.
    V Pop() {
        if (depth == 0) {
            return V{};
        }
        --depth;
        return this->items[depth];
    }

    bool IsEmpty() const { return depth == 0; }

    // Drops every value but keeps the slots.
    void Clear() { depth = 0; }

    void Release() {
        this->ReleaseBlock();
        depth = 0;
    }

    std::int32_t depth = 0;  // values on the stack: items[0] to items[depth - 1], top last
};

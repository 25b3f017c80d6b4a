#pragma once
// Array of plain values (pointers or integers) that grows on request and copies on growth.

#include "brevo/support/Heap.h"

#include <cstdint>

template <typename V>
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;
    ~ValueArray() { ReleaseBlock(); }

    // Adds k unset slots behind the old values. On failure the array stays exactly as it was.
    bool Extend(std::int32_t k) {
        const std::int32_t grown = capacity + k;
        V* block = static_cast<V*>(HeapAllocate(static_cast<std::size_t>(grown) * sizeof(V)));
        if (block == nullptr) {
            return false;
        }
        for (std::int32_t i = 0; i < capacity; ++i) {
            block[i] = items[i];
        }
        HeapFree(items);
        items = block;
        capacity = grown;
        return true;
    }

    void Release() { ReleaseBlock(); }

    V* items = nullptr;         // null when empty
    std::int32_t capacity = 0;  // number of slots

protected:
    void ReleaseBlock() {
        HeapFree(items);
        items = nullptr;
        capacity = 0;
    }
};

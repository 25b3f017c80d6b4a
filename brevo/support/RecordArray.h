#pragma once
// Owning array of records kept side by side in one heap block: the block is made once and never
// moves, so other records may point at them for the array's whole life, and a conversion's hundred
// thousand records cost one allocation each array instead of one each record.

#include "brevo/support/Heap.h"
#include "brevo/support/Untraced.h"

#include <cstdint>
#include <new>

template <typename T>
class RecordArray {
public:
    RecordArray() = default;
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;
    ~RecordArray() { Release(); }

    // Replaces the contents by n (0 to 65535) default-constructed records whose fields are unset;
    // the caller fills them. Old records are freed first. On failure the array is left empty.
    bool Allocate(std::int32_t n) {
        if (count != 0) {
            Release();
        }
        if (n <= 0) {
            return true;
        }
        void* block = HeapAllocate(static_cast<std::size_t>(n) * sizeof(T));
        if (block == nullptr) {
            return false;
        }
        items = static_cast<T*>(block);
        for (std::int32_t i = 0; i < n; ++i) {
            new (items + i) T;
        }
        count = n;
        return true;
    }

    // Takes `other`'s records, block and all, after releasing its own; `other` is left empty. The
    // records stay where they are.
    void TakeOver(RecordArray& other) {
        if (&other == this) {
            return;
        }
        Release();
        items = other.items;
        count = other.count;
        other.items = nullptr;
        other.count = 0;
    }

    // Destroys every record and frees the block; the array is empty.
    BREVO_UNTRACED void Release() {
        for (std::int32_t i = 0; i < count; ++i) {
            items[i].~T();
        }
        HeapFree(items);
        items = nullptr;
        count = 0;
    }

    BREVO_UNTRACED T& operator[](std::int32_t i) const { return items[i]; }

    T* items = nullptr;      // the records, side by side; null when empty
    std::int32_t count = 0;  // 0 when empty
};

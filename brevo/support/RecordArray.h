#pragma once
// Owning array of individually allocated records: records never move, so other records may point
// at them for the array's whole life.

#include "Heap.h"
#include "Untraced.h"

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
        items = static_cast<T**>(HeapAllocate(static_cast<std::size_t>(n) * sizeof(T*)));
        if (items == nullptr) {
            return false;
        }
        count = n;
        for (std::int32_t i = 0; i < n; ++i) {
            void* block = HeapAllocate(sizeof(T));
            if (block == nullptr) {
                items[i] = nullptr;
                Release();
                return false;
            }
            items[i] = new (block) T;
        }
        return true;
    }

    // Frees every record (stopping at the first missing one) and the block; the array is empty.
    BREVO_UNTRACED void Release() {
        for (std::int32_t i = 0; i < count && items[i] != nullptr; ++i) {
            items[i]->~T();
            HeapFree(items[i]);
        }
        HeapFree(items);
        items = nullptr;
        count = 0;
    }

    BREVO_UNTRACED T& operator[](std::int32_t i) const { return *items[i]; }

    T** items = nullptr;      // null when empty
    std::int32_t count = 0;   // 0 when empty
};

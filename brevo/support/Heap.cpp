#include "Heap.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

long allocationCount = 0;
long liveBlocks = 0;
long failingAllocation = 0;  // the allocation number that fails; 0 when disarmed

#if defined(__SANITIZE_ADDRESS__)

// Under AddressSanitizer every block is one of the C library's own, so that overruns, uses after
// free and leaks are seen block by block.
void* Obtain(std::size_t size) {
    // malloc(0) may return null on success; one byte keeps null meaning "no memory".
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void* block) {
    std::free(block);
}

#else

// A conversion allocates and frees its records by the hundred thousand, and the C library's
// allocator spends more on its bookkeeping than the records cost to fill. So small blocks are cut
// from slabs kept for the whole run and, once freed, wait on a free list of their size for the next
// block of that size; every block is still its own and never moves. brevo is single-threaded.
//
// Each block follows an 8-byte tag: its size class, or 0 for a large block that is the C library's
// own. Block strides are multiples of 16 and every tag sits 8 bytes past a 16-byte boundary, so
// blocks are aligned as malloc's are.
constexpr std::size_t alignment = 16;
constexpr std::size_t tagBytes = 8;
constexpr std::size_t largestStride = 256;  // blocks up to 248 bytes come from the slabs
constexpr std::size_t slabBytes = 64 * 1024;
constexpr std::uint64_t ownBlock = 0;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[largestStride / alignment + 1];  // by size class, the stride / 16
char* slabNext = nullptr;                             // the tag of the next block cut
char* slabEnd = nullptr;

void* Tagged(char* tag, std::uint64_t sizeClass) {
    new (tag) std::uint64_t(sizeClass);
    return tag + tagBytes;
}

std::uint64_t TagOf(void* block) {
    return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(block) - tagBytes);
}

void* ObtainOwnBlock(std::size_t size) {
    if (size > SIZE_MAX - alignment) {
        return nullptr;
    }
    char* base = static_cast<char*>(std::malloc(size + alignment));
    return base == nullptr ? nullptr : Tagged(base + tagBytes, ownBlock);
}

void* Obtain(std::size_t size) {
    if (size > largestStride - tagBytes) {
        return ObtainOwnBlock(size);
    }
    const std::size_t stride = (size + tagBytes + alignment - 1) / alignment * alignment;
    const std::size_t sizeClass = stride / alignment;
    if (FreeBlock* reused = freeLists[sizeClass]) {
        freeLists[sizeClass] = reused->next;
        return reused;
    }
    if (static_cast<std::size_t>(slabEnd - slabNext) < stride) {
        char* slab = static_cast<char*>(std::malloc(slabBytes));
        if (slab == nullptr) {
            return nullptr;
        }
        slabNext = slab + tagBytes;
        slabEnd = slab + slabBytes;
    }
    char* tag = slabNext;
    slabNext += stride;
    return Tagged(tag, sizeClass);
}

void Release(void* block) {
    const std::uint64_t sizeClass = TagOf(block);
    if (sizeClass == ownBlock) {
        std::free(static_cast<char*>(block) - alignment);
        return;
    }
    freeLists[sizeClass] = new (block) FreeBlock{freeLists[sizeClass]};
}

#endif

}  // namespace

void* HeapAllocate(std::size_t size) {
    ++allocationCount;
    if (failingAllocation != 0 && allocationCount == failingAllocation) {
        failingAllocation = 0;
        return nullptr;
    }
    void* block = Obtain(size);
    if (block != nullptr) {
        ++liveBlocks;
    }
    return block;
}

void HeapFree(void* block) {
    if (block == nullptr) {
        return;
    }
    --liveBlocks;
    Release(block);
}

void HeapKeepFreedStorage() {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_MMAP_THRESHOLD, INT_MAX);
}

void ExitProgram(int status) {
    std::exit(status);
}

void* HeapObject::operator new(std::size_t size) noexcept {
    return HeapAllocate(size);
}

void HeapObject::operator delete(void* block) noexcept {
    HeapFree(block);
}

void HeapFailAt(long k) {
    failingAllocation = k > 0 ? allocationCount + k : 0;
}

long HeapAllocationCount() {
    return allocationCount;
}

long HeapLiveBlocks() {
    return liveBlocks;
}

#include "Heap.h"

#include <climits>
#include <cstdlib>
#include <malloc.h>

namespace {

long allocationCount = 0;
long liveBlocks = 0;
long failingAllocation = 0;  // the allocation number that fails; 0 when disarmed

}  // namespace

void* HeapAllocate(std::size_t size) {
    ++allocationCount;
    if (failingAllocation != 0 && allocationCount == failingAllocation) {
        failingAllocation = 0;
        return nullptr;
    }
    // malloc(0) may return null on success; one byte keeps null meaning "no memory".
    void* block = std::malloc(size == 0 ? 1 : size);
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
    std::free(block);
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

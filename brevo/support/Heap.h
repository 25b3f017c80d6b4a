#pragma once
// brevo's one entry to the heap. Failures come back as null, never as exceptions, and tests can
// make a chosen allocation fail to walk every out-of-memory path.

#include <cstddef>

// Uninitialized storage of `size` bytes, or null when the heap cannot supply it (or the test hook
// says so). No retry.
void* HeapAllocate(std::size_t size);

// Releases storage from HeapAllocate; null does nothing.
void HeapFree(void* block);

// Keeps storage freed during the run in the process instead of handing it back to the system, large
// blocks included: each step frees records the next one allocates again, and storage handed back
// would be faulted in afresh page by page. Called once at the start of the program.
void HeapKeepFreedStorage();

// Flushes and closes every stream and ends the process with `status`.
[[noreturn]] void ExitProgram(int status);

// Base for classes created with `new`: routes their storage through HeapAllocate. Because the
// operator is noexcept, a failed `new` yields null and runs no constructor.
struct HeapObject {
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};

// Test hook. After HeapFailAt(k) with k >= 1, the k-th allocation from then on fails (1: the very
// next one), once; HeapFailAt(0) disarms it.
void HeapFailAt(long k);

// Allocations requested so far, failed ones included.
long HeapAllocationCount();

// Blocks handed out and not yet freed.
long HeapLiveBlocks();

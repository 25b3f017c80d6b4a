#include "brevo/support/Heap.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <sys/mman.h>

namespace {

long allocationCount = 0;
long liveBlocks = 0;
long failingAllocation = 0;  // the allocation number that fails; 0 when disarmed

// A checker of memory (AddressSanitizer from GCC or Clang, MemorySanitizer, or Valgrind, for which
// the build sets BREVO_HEAP_FROM_C_LIBRARY) must see every block as one of the C library's own:
// inside the arena an overrun lands in a neighbour or in a block's padding, a use after free in a
// block on a free list, and a read of unset bytes in storage written before.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define BREVO_CHECKED_HEAP
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BREVO_HEAP_FROM_C_LIBRARY)
#define BREVO_CHECKED_HEAP
#endif

#if defined(BREVO_CHECKED_HEAP)

void* Obtain(std::size_t size) {
    // malloc(0) may return null on success; one byte keeps null meaning "no memory".
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void* block) { std::free(block); }

#else

// A conversion allocates and frees its records by the hundred thousand, and the C library's
// allocator spends more on its bookkeeping than the records cost to fill; the kernel's handing out
// of fresh 4 KiB pages costs more still. So storage comes from one arena of address space that asks
// for transparent huge pages (one fault for 2 MiB), where the system allows it. A fault costs about
// as much for 4 KiB as zeroing costs for 2 MiB, so the arena starts in a zone of ordinary pages and
// moves on to the huge ones for good at the first block of an object too large for that zone: a
// small object never pays for a 2 MiB page. Small blocks are cut
// from slabs and, once freed, wait on a free list of their size; large blocks are cut from the
// arena and, once freed, join their free neighbours for reuse. Every block is still its own and
// never moves; when the arena cannot be had or is full, blocks come from the C library as before.
// brevo is single-threaded.
//
// Each block follows an 8-byte tag: its size class, arenaBlock for a large block of the arena (its
// length 8 bytes before the tag), or 0 for a block that is the C library's own. Block strides are
// multiples of 16 and every tag sits 8 bytes past a 16-byte boundary, so blocks are aligned as
// malloc's are.
constexpr std::size_t alignment = 16;
constexpr std::size_t tagBytes = 8;
constexpr std::size_t largestStride = 256;  // blocks up to 248 bytes come from the slabs
constexpr std::size_t slabBytes = 64 * 1024;
constexpr std::uint64_t ownBlock = 0;
constexpr std::uint64_t arenaBlock = UINT64_MAX;
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
// Address space only: pages cost nothing until touched.
constexpr std::size_t arenaBytes = std::size_t{1} << 30;
// The zone of ordinary pages at the arena's start, and the smallest block that means a large object:
// a record array of a thousand records or so.
constexpr std::size_t smallZoneBytes = std::size_t{256} << 10;
constexpr std::size_t largeObjectBlockBytes = std::size_t{16} << 10;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[largestStride / alignment + 1];  // by size class, the stride / 16
char* slabNext = nullptr;                             // the tag of the next block cut
char* slabEnd = nullptr;

// A free stretch of the arena; the list is in address order and no two stretches touch.
struct FreeStretch {
    std::size_t bytes;
    FreeStretch* next;
};

char* arenaNext = nullptr;  // the current zone's untouched rest runs from here to arenaEnd
char* arenaEnd = nullptr;
char* hugeZone = nullptr;  // where the huge pages start; null once the arena has moved there
bool arenaTried = false;
FreeStretch* freeStretches = nullptr;

void MakeArena() {
    arenaTried = true;
    void* mapped = mmap(nullptr, arenaBytes + hugePageBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) {
        return;
    }
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapped);
    char* aligned = static_cast<char*>(mapped) + ((hugePageBytes - address % hugePageBytes) % hugePageBytes);
    // The first 2 MiB hold the small zone and stay ordinary where the system gives huge pages unasked
    // too; the rest of them is never touched. Where the system offers no huge pages these calls fail
    // and every page is ordinary.
    madvise(aligned, hugePageBytes, MADV_NOHUGEPAGE);
    madvise(aligned + hugePageBytes, arenaBytes - hugePageBytes, MADV_HUGEPAGE);
    arenaNext = aligned;
    arenaEnd = aligned + smallZoneBytes;
    hugeZone = aligned + hugePageBytes;
}

// For good: what the small zone has left stays untouched, and so does the rest of the slab cut
// there, so that a large object's blocks all land on huge pages.
void MoveToHugePages() {
    arenaNext = hugeZone;
    arenaEnd = hugeZone - hugePageBytes + arenaBytes;
    hugeZone = nullptr;
    slabNext = slabEnd;
}

// A block this large belongs to a large object (a slab says nothing: it is not asked for here).
void LeaveSmallZone() {
    if (!arenaTried) {
        MakeArena();
    }
    if (hugeZone != nullptr) {
        MoveToHugePages();
    }
}

// `bytes` (a multiple of 16) of the arena: the first free stretch that holds them, else the rest.
// Stretches are multiples of 16 too, so what a stretch has left is either nothing or a stretch.
char* TakeFromArena(std::size_t bytes) {
    if (!arenaTried) {
        MakeArena();
    }
    if (hugeZone != nullptr && static_cast<std::size_t>(arenaEnd - arenaNext) < bytes) {
        MoveToHugePages();
    }
    for (FreeStretch** link = &freeStretches; *link != nullptr; link = &(*link)->next) {
        FreeStretch* stretch = *link;
        if (stretch->bytes < bytes) {
            continue;
        }
        if (stretch->bytes == bytes) {
            *link = stretch->next;
        } else {
            *link = new (reinterpret_cast<char*>(stretch) + bytes) FreeStretch{stretch->bytes - bytes, stretch->next};
        }
        return reinterpret_cast<char*>(stretch);
    }
    if (static_cast<std::size_t>(arenaEnd - arenaNext) < bytes) {
        return nullptr;
    }
    char* taken = arenaNext;
    arenaNext += bytes;
    return taken;
}

// Puts a stretch back, joined with the free stretches on either side, or with the untouched rest.
void ReturnToArena(char* start, std::size_t bytes) {
    FreeStretch** link = &freeStretches;  // ends at the link to the first stretch behind `start`
    FreeStretch** linkBefore = nullptr;
    while (*link != nullptr && reinterpret_cast<char*>(*link) < start) {
        linkBefore = link;
        link = &(*link)->next;
    }
    FreeStretch* after = *link;
    if (after != nullptr && start + bytes == reinterpret_cast<char*>(after)) {
        bytes += after->bytes;
        after = after->next;
    }
    if (linkBefore != nullptr && reinterpret_cast<char*>(*linkBefore) + (*linkBefore)->bytes == start) {
        start = reinterpret_cast<char*>(*linkBefore);
        bytes += (*linkBefore)->bytes;
        link = linkBefore;
    }
    if (start + bytes == arenaNext) {
        arenaNext = start;  // no stretch lies behind the untouched rest, so `after` is none
        *link = after;
        return;
    }
    *link = new (start) FreeStretch{bytes, after};
}

void* Tagged(char* tag, std::uint64_t sizeClass) {
    new (tag) std::uint64_t(sizeClass);
    return tag + tagBytes;
}

std::uint64_t TagOf(void* block) { return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(block) - tagBytes); }

// A block with two 8-byte words before it: its stretch's length, then the tag.
void* ObtainLargeBlock(std::size_t size) {
    if (size > SIZE_MAX - 2 * alignment) {
        return nullptr;
    }
    const std::size_t bytes = (size + alignment + alignment - 1) / alignment * alignment;
    if (bytes >= largeObjectBlockBytes) {
        LeaveSmallZone();
    }
    if (char* stretch = TakeFromArena(bytes)) {
        new (stretch) std::uint64_t(bytes);
        return Tagged(stretch + tagBytes, arenaBlock);
    }
    char* base = static_cast<char*>(std::malloc(size + alignment));
    return base == nullptr ? nullptr : Tagged(base + tagBytes, ownBlock);
}

char* ObtainSlab() {
    if (char* slab = TakeFromArena(slabBytes)) {
        return slab;
    }
    return static_cast<char*>(std::malloc(slabBytes));
}

void* Obtain(std::size_t size) {
    if (size > largestStride - tagBytes) {
        return ObtainLargeBlock(size);
    }
    const std::size_t stride = (size + tagBytes + alignment - 1) / alignment * alignment;
    const std::size_t sizeClass = stride / alignment;
    if (FreeBlock* reused = freeLists[sizeClass]) {
        freeLists[sizeClass] = reused->next;
        return reused;
    }
    if (static_cast<std::size_t>(slabEnd - slabNext) < stride) {
        char* slab = ObtainSlab();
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
    if (sizeClass == arenaBlock) {
        char* stretch = static_cast<char*>(block) - alignment;
        ReturnToArena(stretch, *reinterpret_cast<std::uint64_t*>(stretch));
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

void ExitProgram(int status) { std::exit(status); }

void* HeapObject::operator new(std::size_t size) noexcept { return HeapAllocate(size); }

void HeapObject::operator delete(void* block) noexcept { HeapFree(block); }

void HeapFailAt(long k) { failingAllocation = k > 0 ? allocationCount + k : 0; }

long HeapAllocationCount() { return allocationCount; }

long HeapLiveBlocks() { return liveBlocks; }

#include "brevo/support/Heap.h"
#include "brevo/support/RecordArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Counted : HeapObject {
    Counted() { ++constructed; }
    static int constructed;
};
int Counted::constructed = 0;

TEST(Heap, CountsAllocationsAndLiveBlocks) {
    const long allocations = HeapAllocationCount();
    const long live = HeapLiveBlocks();
    void* a = HeapAllocate(16);
    void* b = HeapAllocate(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(HeapAllocationCount(), allocations + 2);
    EXPECT_EQ(HeapLiveBlocks(), live + 2);
    HeapFree(a);
    HeapFree(b);
    HeapFree(nullptr);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

// A live block filled with a byte of its own, to show that no other block overlaps it.
struct Filled {
    unsigned char* bytes;
    std::size_t size;
    unsigned char fill;
};

Filled Fill(std::size_t size, unsigned char fill) {
    unsigned char* bytes = static_cast<unsigned char*>(HeapAllocate(size));
    if (bytes != nullptr) {
        std::memset(bytes, fill, size);
    }
    return Filled{bytes, size, fill};
}

bool Intact(const Filled& block) {
    for (std::size_t i = 0; i < block.size; ++i) {
        if (block.bytes[i] != block.fill) {
            return false;
        }
    }
    return true;
}

// Small and large blocks, freed and reused in a shuffled order, across sizes that share a stride,
// sizes on either side of a stride's end and blocks of many pages: each stays aligned as malloc's
// and keeps its bytes.
TEST(Heap, BlocksStayAlignedAndSeparateWhileReused) {
    const long live = HeapLiveBlocks();
    std::vector<Filled> blocks;
    std::uint32_t random = 12345;
    for (int step = 0; step < 20000; ++step) {
        random = random * 1103515245u + 12345u;
        // Now and then a large block, so that freed large blocks are split, joined and reused.
        const std::size_t size = (random >> 8) % 16 == 0 ? (random >> 12) % 70000 : (random >> 8) % 600;
        if (blocks.size() < 300) {
            blocks.push_back(Fill(size, static_cast<unsigned char>(step)));
            ASSERT_NE(blocks.back().bytes, nullptr);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back().bytes) % 16, 0u) << "size " << size;
            continue;
        }
        Filled& victim = blocks[(random >> 4) % blocks.size()];
        ASSERT_TRUE(Intact(victim)) << "a block of " << victim.size << " bytes was overwritten";
        HeapFree(victim.bytes);
        victim = Fill(size, static_cast<unsigned char>(step));
        ASSERT_NE(victim.bytes, nullptr);
    }
    EXPECT_EQ(HeapLiveBlocks(), live + 300);
    for (const Filled& block : blocks) {
        EXPECT_TRUE(Intact(block)) << "a block of " << block.size << " bytes was overwritten";
        HeapFree(block.bytes);
    }
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(Heap, FailsExactlyTheArmedAllocationOnce) {
    HeapFailAt(3);
    void* first = HeapAllocate(8);
    void* second = HeapAllocate(8);
    void* third = HeapAllocate(8);
    void* fourth = HeapAllocate(8);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    for (void* block : {first, second, fourth}) {
        HeapFree(block);
    }
}

TEST(Heap, DisarmedHookFailsNothing) {
    HeapFailAt(1);
    HeapFailAt(0);
    void* block = HeapAllocate(8);
    EXPECT_NE(block, nullptr);
    HeapFree(block);
}

TEST(Heap, FailedNewYieldsNullAndConstructsNothing) {
    Counted::constructed = 0;
    HeapFailAt(1);
    Counted* none = new Counted;
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Counted::constructed, 0);

    const long live = HeapLiveBlocks();
    Counted* some = new Counted;
    ASSERT_NE(some, nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    delete some;
    EXPECT_EQ(HeapLiveBlocks(), live);
}

// Defined by AddressSanitizer's run-time, whichever compiler built the test; null without it.
extern "C" int __asan_address_is_poisoned(const volatile void* address) __attribute__((weak));

struct Point {
    float x, y, z;
};

void WriteOneBytePast(const RecordArray<Point>& records) {
    volatile unsigned char* end = reinterpret_cast<unsigned char*>(records.items + records.count);
    *end = 1;
}

// Under AddressSanitizer a record block must be a block of its own to the sanitizer: a write one
// byte past its last record is reported, for a slab-sized block and for one of many pages alike.
TEST(HeapDeathTest, OneByteOverrunOfRecordBlockIsReported) {
    if (__asan_address_is_poisoned == nullptr) {
        GTEST_SKIP() << "not built with AddressSanitizer";
    }
    for (std::int32_t count : {3, 5000}) {
        RecordArray<Point> records;
        ASSERT_TRUE(records.Allocate(count));
        EXPECT_DEATH(WriteOneBytePast(records), "heap-buffer-overflow") << count << " records";
    }
}

}  // namespace

#include "Heap.h"

#include <gtest/gtest.h>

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

}  // namespace

#include "brevo/support/Heap.h"
#include "brevo/support/RecordArray.h"
#include "brevo/support/Stack.h"
#include "brevo/support/ValueArray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Record {
    std::int32_t value;
};

class ContainerTest : public ::testing::Test {
protected:
    void TearDown() override {
        HeapFailAt(0);
        EXPECT_EQ(HeapLiveBlocks(), liveAtStart);
    }
    const long liveAtStart = HeapLiveBlocks();
};

TEST_F(ContainerTest, AllocateMakesRecordsSideBySideInOneBlock) {
    RecordArray<Record> array;
    ASSERT_TRUE(array.Allocate(3));
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(HeapLiveBlocks(), liveAtStart + 1);
    for (std::int32_t i = 0; i < array.count; ++i) {
        array[i].value = i;
    }
    EXPECT_EQ(&array[1], &array[0] + 1);
    EXPECT_EQ(&array[2], &array[0] + 2);
    EXPECT_EQ(array[0].value, 0);
    EXPECT_EQ(array[2].value, 2);
}

TEST_F(ContainerTest, AllocateReplacesOldRecords) {
    RecordArray<Record> array;
    ASSERT_TRUE(array.Allocate(5));
    ASSERT_TRUE(array.Allocate(3));
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(HeapLiveBlocks(), liveAtStart + 1);

    ASSERT_TRUE(array.Allocate(0));
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(HeapLiveBlocks(), liveAtStart);
}

TEST_F(ContainerTest, OldRecordsAreFreedBeforeNewStorageIsRequested) {
    RecordArray<Record> array;
    ASSERT_TRUE(array.Allocate(5));
    HeapFailAt(1);
    EXPECT_FALSE(array.Allocate(3));
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(HeapLiveBlocks(), liveAtStart);
}

TEST_F(ContainerTest, FailedAllocationLeavesTheArrayEmpty) {
    // The block of all records is the one allocation.
    RecordArray<Record> array;
    HeapFailAt(1);
    EXPECT_FALSE(array.Allocate(3));
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(HeapLiveBlocks(), liveAtStart);
    array.Release();
    array.Release();
    EXPECT_EQ(array.count, 0);
}

TEST_F(ContainerTest, StackGrowsBySixtyFourAndPopsInReverse) {
    Stack<std::int32_t> stack;
    EXPECT_EQ(stack.capacity, 0);
    for (std::int32_t i = 0; i < 65; ++i) {
        ASSERT_TRUE(stack.Push(i));
        EXPECT_EQ(stack.capacity, i < 64 ? 64 : 128);
    }
    EXPECT_EQ(stack.depth, 65);
    for (std::int32_t i = 64; i >= 0; --i) {
        EXPECT_EQ(stack.Pop(), i);
    }
    EXPECT_EQ(stack.depth, 0);
    EXPECT_EQ(stack.capacity, 128);
    stack.Release();
    EXPECT_EQ(stack.items, nullptr);
    EXPECT_EQ(stack.capacity, 0);
}

TEST_F(ContainerTest, PopOfEmptyStackReadsNothing) {
    Stack<Record*> stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.depth, 0);
    ASSERT_TRUE(stack.Push(nullptr));
    stack.Pop();
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.depth, 0);
}

TEST_F(ContainerTest, ExtendKeepsOldValuesAndFailureChangesNothing) {
    ValueArray<std::int32_t> array;
    ASSERT_TRUE(array.Extend(2));
    array.items[0] = 10;
    array.items[1] = 11;
    ASSERT_TRUE(array.Extend(3));
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array.items[0], 10);
    EXPECT_EQ(array.items[1], 11);

    std::int32_t* before = array.items;
    HeapFailAt(1);
    EXPECT_FALSE(array.Extend(StackStep));
    EXPECT_EQ(array.items, before);
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array.items[1], 11);
}

TEST_F(ContainerTest, FailedPushStoresNothing) {
    Stack<std::int32_t> stack;
    for (std::int32_t i = 0; i < StackStep; ++i) {
        ASSERT_TRUE(stack.Push(i));
    }
    HeapFailAt(1);
    EXPECT_FALSE(stack.Push(99));
    EXPECT_EQ(stack.depth, StackStep);
    EXPECT_EQ(stack.capacity, StackStep);
    EXPECT_EQ(stack.Pop(), StackStep - 1);
}

}  // namespace

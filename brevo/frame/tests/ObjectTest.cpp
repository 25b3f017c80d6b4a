/*
 * Checks an Object on its own, with no file read: its initial state, linking through the parent
 * argument, ownership, name truncation and the printed dump. Destruction is watched in two ways,
 * by a subclass that counts its destructor calls and by the number of live heap blocks before and
 * after.
 */
#include "brevo/frame/Object.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountedObject : public Object {
public:
    explicit CountedObject(int& destroyed, Object* parent = nullptr) : Object(parent), destroyed(destroyed) {}
    ~CountedObject() override { ++destroyed; }

private:
    // A reference, so the count can still be read once the objects are gone.
    int& destroyed;
};

TEST(Object, StartsEmptyWithDefaultAxisAndName) {
    Object object;
    EXPECT_STREQ(object.name, "Default");
    EXPECT_EQ(object.parent, nullptr);
    EXPECT_TRUE(object.children.IsEmpty());
    EXPECT_EQ(object.pointList.count, 0);
    EXPECT_EQ(object.edgeList.count, 0);
    EXPECT_EQ(object.faceList.count, 0);
    EXPECT_EQ(object.axis.dir.y.y, 1.0f);
    EXPECT_EQ(object.axis.size.z, 1.0f);
}

TEST(Object, ParentGivenAtConstructionAdoptsTheObject) {
    Object root;
    Object* first = new Object(&root);
    Object* second = new Object(&root);
    EXPECT_EQ(first->parent, &root);
    EXPECT_EQ(root.children.First(), first);
    EXPECT_EQ(root.children.Last(), second);
}

TEST(Object, DestroyingTheRootDestroysEveryObjectAndListOnce) {
    const long live = HeapLiveBlocks();
    int destroyed = 0;
    Object* root = new CountedObject(destroyed);
    ASSERT_TRUE(root->pointList.Allocate(3));
    Object* child = new CountedObject(destroyed, root);
    ASSERT_TRUE(child->edgeList.Allocate(2));
    Object* grandchild = new CountedObject(destroyed, child);
    ASSERT_TRUE(grandchild->faceList.Allocate(1));
    // No pointer is kept: only the root's child list reaches this fourth object.
    new CountedObject(destroyed, root);
    delete root;
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(Object, NameKeepsThirtyOneBytes) {
    Object object;
    // Of these 40 bytes, 31 are kept and the 32nd byte of the array holds the terminator.
    SetObjectName(object, "0123456789012345678901234567890123456789");
    EXPECT_STREQ(object.name, "0123456789012345678901234567890");
}

TEST(Object, DumpPrintsSixIndentedLines) {
    Object object;
    SetObjectName(object, "Box");
    ASSERT_TRUE(object.pointList.Allocate(2));
    ASSERT_TRUE(object.faceList.Allocate(1));
    // These values are exact in binary, so the six printed decimals show no rounding.
    object.axis.org = Vector{1.5f, -2.0f, 0.25f};
    ConsoleCapture console;
    object.Dump(2);
    EXPECT_EQ(console.Output(),
              "    Object 'Box', 2 points, 0 edges, 1 faces\n"
              "    Axis.org   = (1.500000,-2.000000,0.250000)\n"
              "    Axis.dir.x = (1.000000,0.000000,0.000000)\n"
              "    Axis.dir.y = (0.000000,1.000000,0.000000)\n"
              "    Axis.dir.z = (0.000000,0.000000,1.000000)\n"
              "    Axis.size  = (1.000000,1.000000,1.000000)\n");
}

}  // namespace

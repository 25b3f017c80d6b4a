#include "brevo/support/List.h"
#include "brevo/support/Node.h"
#include "brevo/support/Tree.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A tree that logs its destruction by name.
class NamedTree : public Tree {
public:
    NamedTree(char name, std::string& log) : name(name), log(log) {}
    ~NamedTree() override { log += name; }

private:
    char name;
    std::string& log;
};

std::vector<Node*> Contents(const List& list) {
    std::vector<Node*> nodes;
    for (Node* n = list.First(); n->next != nullptr; n = n->next) {
        nodes.push_back(n);
    }
    return nodes;
}

std::string Address(const void* p, const char* what) {
    char text[64];
    std::snprintf(text, sizeof text, "%s at %08lx\n", what, reinterpret_cast<unsigned long>(p));
    return text;
}

TEST(ListTree, EmptyListYieldsNothing) {
    List list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), list.TailSentinel());
    EXPECT_EQ(list.Last(), list.HeadSentinel());
    EXPECT_TRUE(Contents(list).empty());
}

TEST(ListTree, AddChildLinksInOrderBetweenSentinels) {
    std::string log;
    Tree t;
    NamedTree* a = new NamedTree('a', log);
    NamedTree* b = new NamedTree('b', log);
    NamedTree* c = new NamedTree('c', log);
    t.AddChild(a);
    t.AddChild(b);
    t.AddChild(c);
    EXPECT_EQ(Contents(t.children), (std::vector<Node*>{a, b, c}));
    EXPECT_EQ(t.children.First(), a);
    EXPECT_EQ(t.children.Last(), c);
    EXPECT_EQ(a->prev, t.children.HeadSentinel());
    EXPECT_EQ(c->next, t.children.TailSentinel());
    EXPECT_EQ(b->parent, &t);

    delete b;
    EXPECT_EQ(log, "b");
    EXPECT_EQ(Contents(t.children), (std::vector<Node*>{a, c}));
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
}

TEST(ListTree, DestroyingATreeDestroysItsSubtreeDepthFirstAndUnlinksIt) {
    std::string log;
    Tree root;
    NamedTree* t = new NamedTree('t', log);
    NamedTree* sibling = new NamedTree('s', log);
    root.AddChild(t);
    root.AddChild(sibling);
    NamedTree* a = new NamedTree('a', log);
    t->AddChild(a);
    a->AddChild(new NamedTree('x', log));
    t->AddChild(new NamedTree('b', log));

    delete t;
    // The derived destructor runs first, then children in order, each subtree depth first.
    EXPECT_EQ(log, "taxb");
    EXPECT_EQ(Contents(root.children), (std::vector<Node*>{sibling}));
    EXPECT_EQ(sibling->prev, root.children.HeadSentinel());
}

// The depth comes from the input file; a million levels would overflow the stack by recursion.
TEST(ListTree, DestroyingAVeryDeepTreeNeedsNoStackPerLevel) {
    const long live = HeapLiveBlocks();
    Tree* root = new Tree;
    Tree* deepest = root;
    for (int level = 0; level < 1000000; ++level) {
        Tree* child = new Tree;
        deepest->AddChild(child);
        deepest = child;
    }
    delete root;
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(ListTree, UnlinkedNodeDestroysQuietly) {
    List list;
    Node* linked = new Node;
    list.Append(linked);
    delete new Node;
    EXPECT_EQ(Contents(list), (std::vector<Node*>{linked}));
}

TEST(ListTree, DumpPrintsIndentClassAndAddress) {
    ConsoleCapture console;
    List list;
    Tree tree;
    Node node;
    list.Dump(2);
    tree.Dump(0);
    node.Dump(-1);
    EXPECT_EQ(console.Output(), "    " + Address(&list, "List") + Address(&tree, "Tree") + Address(&node, "Node"));
}

}  // namespace

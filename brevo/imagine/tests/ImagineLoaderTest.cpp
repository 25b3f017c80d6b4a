/*
 * Loads small TDDD files through ImagineLoader and checks the tree, the error message and the
 * console output that come of them. OneObject and Structure lay out the bytes, LoadBytes writes
 * them to a temporary file, runs a fresh loader that makes plain Objects and returns its results,
 * and Shape turns a tree into a string for comparison. Tests that need another chunk layout build
 * their bytes directly with TdddBuilder. The fixture compares the number of live heap blocks
 * before and after a test, so a test also fails when an object is left unreleased.
 */
#include "brevo/imagine/ImagineLoader.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/support/Heap.h"
#include "brevo/frame/Object.h"
#include "brevo/testing/TdddBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

Object* NewPlainObject() { return new Object; }

// What a load leaves once its loader and temporary file are gone. The texts are copies, since the
// loader's `error` may point into the loader itself; an empty `error` goes with a non-null root.
struct Loaded {
    std::unique_ptr<Object> root;
    std::string error;
    std::string output;
};

// With `replaced`, the loader keeps there the top-level objects that a later one replaced.
Loaded LoadBytes(const std::string& bytes, List* replaced = nullptr) {
    TemporaryFile file(bytes);
    ConsoleCapture console;
    ImagineLoader loader;
    loader.factory = NewPlainObject;
    loader.replaced = replaced;
    Loaded result;
    result.root.reset(loader.Load(file.Path()));
    // A load yields either a root or a message, not both and not neither; the check covers the
    // loads of all tests that come through here.
    EXPECT_EQ(result.root == nullptr, loader.error != nullptr);
    if (loader.error != nullptr) {
        result.error = loader.error;
    }
    result.output = console.Output();
    return result;
}

// FORM TDDD { OBJ { DESC { body } TOBJ } }
std::string OneObject(const std::function<void(TdddBuilder&)>& body) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.Begin("DESC");
    body(b);
    b.End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    return b.Bytes();
}

// FORM TDDD { OBJ { chunks given as D (tetrahedron DESC named by the next letter) and T (TOBJ) } }
std::string Structure(const std::string& sequence) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] == 'D') {
            // Takes the name along with the D, so the letter is not read as a command of its own;
            // a D must therefore be followed by one.
            b.TetrahedronDesc(std::string(1, sequence[++i]));
        } else if (sequence[i] == 'T') {
            b.Begin("TOBJ").End();
        } else if (sequence[i] == '|') {  // a new OBJ chunk
            b.End();
            b.Begin("OBJ ");
        }
    }
    b.End();
    b.End();
    return b.Bytes();
}

// Names of the tree in preorder, children in brackets: "a[b[c]d]".
std::string Shape(const Object& object) {
    std::string shape = object.name;
    if (object.children.IsEmpty()) {
        return shape;
    }
    shape += '[';
    // The list ends in a node that is no object, known by its null `next`; the loop must stop
    // before the cast reaches it.
    for (Node* n = object.children.First(); n->next != nullptr; n = n->next) {
        const Object& child = static_cast<const Object&>(*n);
        EXPECT_EQ(child.parent, &object);
        shape += Shape(child);
    }
    return shape + ']';
}

// Takes the number of live blocks when the fixture is made and compares it after the test body's
// locals, trees included, have been destroyed.
class ImagineLoaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A failure still armed would otherwise strike an allocation of a later test.
        HeapFailAt(0);
        EXPECT_EQ(HeapLiveBlocks(), liveAtStart) << "blocks left behind";
    }
    const long liveAtStart = HeapLiveBlocks();
};

TEST_F(ImagineLoaderTest, ReadsATetrahedronIntoTheInternalFrame) {
    Loaded loaded = LoadBytes(OneObject([](TdddBuilder& b) {
        b.Name("Pyramid");
        b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, -0.25, 2}});
        b.Edges({{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}});
        b.Faces({{0, 1, 2}, {0, 4, 3}});
    }));
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    const Object& object = *loaded.root;
    EXPECT_STREQ(object.name, "Pyramid");
    ASSERT_EQ(object.pointList.count, 4);
    // File (x, y, z) is stored as (x, -z, y).
    EXPECT_EQ(object.pointList[2].y, -0.0f);
    EXPECT_EQ(object.pointList[2].z, 1.0f);
    // Point 3 has three different coordinates, so a swapped axis or a missing sign shows: file
    // (0.5, -0.25, 2) becomes (0.5, -2, -0.25).
    EXPECT_EQ(object.pointList[3].x, 0.5f);
    EXPECT_EQ(object.pointList[3].y, -2.0f);
    EXPECT_EQ(object.pointList[3].z, -0.25f);
    ASSERT_EQ(object.edgeList.count, 6);
    EXPECT_EQ(object.edgeList[4].vert0, 1);
    EXPECT_EQ(object.edgeList[4].vert1, 3);
    ASSERT_EQ(object.faceList.count, 2);
    // Face 1 reads edges 0 (0,1), 4 (1,3), 3 (0,3): 0 ends where 4 starts.
    EXPECT_EQ(object.faceList[1].edge0, 0);
    EXPECT_EQ(object.faceList[1].edge1, 4);
    EXPECT_EQ(object.faceList[1].edge2, 3);
    // Silence means that both faces chained; a face that does not is reported on the console.
    EXPECT_EQ(loaded.output, "");
}

TEST_F(ImagineLoaderTest, PositionAndAxisAreConvertedAndSquaredUp) {
    Loaded loaded = LoadBytes(OneObject([](TdddBuilder& b) {
        b.Posi(1, 2, -3.5);
        b.AxisChunk({2, 0, 0}, {0, 5, 0}, {0, 0, 3});
    }));
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    const Axis& axis = loaded.root->axis;
    EXPECT_EQ(axis.org.x, 1.0f);
    EXPECT_EQ(axis.org.y, 3.5f);
    EXPECT_EQ(axis.org.z, 2.0f);
    // Stored rows (2,0,0), (0,0,5), (0,-3,0); y and x rebuilt from z, then normalized.
    EXPECT_EQ(axis.dir.x.x, 1.0f);
    EXPECT_EQ(axis.dir.y.z, 1.0f);
    EXPECT_EQ(axis.dir.z.y, -1.0f);
    EXPECT_EQ(axis.dir.x.y, 0.0f);
    // The row lengths 2, 5 and 3 are dropped by the normalizing and are not moved into the size.
    EXPECT_EQ(axis.size.x, 1.0f);
    EXPECT_EQ(loaded.root->pointList.count, 0);
    EXPECT_STREQ(loaded.root->name, "Default");

    ConsoleCapture console;
    loaded.root->Dump(1);
    EXPECT_EQ(console.Output(),
              "  Object 'Default', 0 points, 0 edges, 0 faces\n"
              "  Axis.org   = (1.000000,3.500000,2.000000)\n"
              "  Axis.dir.x = (1.000000,0.000000,-0.000000)\n"  // 0*(-3) - 0*0 is -0
              "  Axis.dir.y = (0.000000,0.000000,1.000000)\n"
              "  Axis.dir.z = (0.000000,-1.000000,0.000000)\n"
              "  Axis.size  = (1.000000,1.000000,1.000000)\n");
}

TEST_F(ImagineLoaderTest, FaceEdgesAreStoredInChainOrder) {
    struct Case {
        const char* rule;
        std::vector<FileEdge> edges;  // edges a, b, c by point numbers
        FileFace stored;
        bool reported;
    };
    // A row meets no rule of the rows above it, so its stored order comes from its own rule. In
    // the fourth, a = (0,1) ends at 1 where nothing starts, and b = (0,2) ends at 2 where c =
    // (2,1) starts, giving b, c, a, or 1, 2, 0. The first row meets several rules at once, and its
    // order shows that the first one wins. Without a chain the order is b, a, c.
    const Case cases[] = {
        {"a ends where b starts", {{0, 1}, {1, 2}, {2, 0}}, {0, 1, 2}, false},
        {"a ends where c starts", {{0, 1}, {2, 0}, {1, 2}}, {0, 2, 1}, false},
        {"b ends where a starts", {{0, 1}, {2, 0}, {2, 1}}, {1, 0, 2}, false},
        {"b ends where c starts", {{0, 1}, {0, 2}, {2, 1}}, {1, 2, 0}, false},
        {"c ends where a starts", {{0, 1}, {2, 1}, {2, 0}}, {2, 0, 1}, false},
        {"c ends where b starts", {{0, 1}, {2, 1}, {0, 2}}, {2, 1, 0}, false},
        {"no chain", {{0, 1}, {2, 3}, {4, 5}}, {1, 0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Loaded loaded = LoadBytes(OneObject([&](TdddBuilder& b) {
            b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}});
            b.Edges(c.edges);
            b.Faces({{0, 0, 0}, {0, 1, 2}});
        }));
        // A face that does not chain is reported but kept, and the load still succeeds.
        ASSERT_NE(loaded.root, nullptr) << loaded.error;
        const ObjectFace& face = loaded.root->faceList[1];
        EXPECT_EQ(face.edge0, static_cast<std::int32_t>(c.stored[0]));
        EXPECT_EQ(face.edge1, static_cast<std::int32_t>(c.stored[1]));
        EXPECT_EQ(face.edge2, static_cast<std::int32_t>(c.stored[2]));
        // Face 0 names edge 0 three times and never chains.
        const std::string face0 = "Imagine Loader : Internal logic error in FACE 0\n";
        EXPECT_EQ(loaded.output, face0 + (c.reported ? "Imagine Loader : Internal logic error in FACE 1\n" : ""));
    }
}

TEST_F(ImagineLoaderTest, Names) {
    struct Case {
        const char* what;
        std::string chunk;
        const char* name;
    };
    // The last name takes 43 bytes, of which 31 are kept; the other 12 and the pad byte have to be
    // skipped before the points can be found. Strings with zero bytes carry an explicit length, as
    // a plain literal would end at the first zero.
    const Case cases[] = {
        {"plain", "Cube", "Cube"},
        {"odd length, padded", "abc", "abc"},
        {"ends at a zero byte", std::string("ab\0cd", 5), "ab"},
        {"first byte zero", std::string("\0xyz", 4), "Default"},
        {"empty", "", "Default"},
        {"longer than 31 bytes", std::string(40, 'n') + "END", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = LoadBytes(OneObject([&](TdddBuilder& b) {
            b.Name(c.chunk);
            b.Points({{7, 8, 9}});
        }));
        ASSERT_NE(loaded.root, nullptr) << loaded.error;
        EXPECT_STREQ(loaded.root->name, c.name);
        // The chunk after the name is found where it belongs.
        ASSERT_EQ(loaded.root->pointList.count, 1);
        EXPECT_EQ(loaded.root->pointList[0].x, 7.0f);
    }
}

// The shapes of a list's trees, in order, apart by blanks.
std::string Shapes(const List& trees) {
    // The blank goes before a tree when something precedes it, so an empty list gives an empty
    // string, which the cases use for nothing replaced.
    std::string shapes;
    for (Node* n = trees.First(); n->next != nullptr; n = n->next) {
        shapes += (shapes.empty() ? "" : " ") + Shape(static_cast<const Object&>(*n));
    }
    return shapes;
}

TEST_F(ImagineLoaderTest, TreeFollowsTheNestingOfDescriptions) {
    struct Case {
        const char* sequence;
        const char* shape;
        const char* replaced;  // the top-level objects kept when asked, in file order
    };
    // D opens a description below the one that is open, and T closes the innermost. In
    // "DaDb|DcTTDdT" the new OBJ chunk starts with nothing open, so c is top-level and replaces
    // a[b]; one T closes c, the next finds nothing open, and d replaces c. That leaves d as root
    // and "a[b] c" in the list.
    const Case cases[] = {
        {"DaDbTT", "a[b]", ""},
        {"DaTDbT", "b", "a"},  // the second top-level object replaces the first
        {"DaDbTDcDdTTT", "a[bc[d]]", ""},
        {"TTDaT", "a", ""},  // TOBJ with nothing open is ignored
        {"DaTTDbT", "b", "a"},
        {"DaDb|DcTTDdT", "d", "a[b] c"},  // descriptions left open end with their OBJ chunk
        {"DaDb|TTDc", "c", "a[b]"},
        {"DaDbDc", "a[b[c]]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Loaded loaded = LoadBytes(Structure(c.sequence));
        ASSERT_NE(loaded.root, nullptr) << loaded.error;
        EXPECT_EQ(loaded.root->parent, nullptr);
        EXPECT_EQ(Shape(*loaded.root), c.shape);

        // A second load of the same bytes shows that keeping the replaced objects does not change
        // the root. The list goes at the end of the round, and TearDown expects its objects to go
        // with it.
        List replaced;
        Loaded kept = LoadBytes(Structure(c.sequence), &replaced);
        ASSERT_NE(kept.root, nullptr) << kept.error;
        EXPECT_EQ(Shape(*kept.root), c.shape);
        EXPECT_EQ(Shapes(replaced), c.replaced);
    }
}

TEST_F(ImagineLoaderTest, AFailureReleasesTheReplacedObjectsToo) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.TetrahedronDesc("first");
    b.Begin("TOBJ").End();
    b.TetrahedronDesc("outer");
    b.Begin("DESC");
    // The nested object has no points, so this edge fails the load. By then "first" has given way
    // to "outer" and sits in `replaced`, from where it must be taken and destroyed.
    b.Edges({{0, 9}});
    b.End();
    b.Begin("TOBJ").End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    List replaced;
    Loaded loaded = LoadBytes(b.Bytes(), &replaced);
    EXPECT_EQ(loaded.root, nullptr);
    EXPECT_TRUE(replaced.IsEmpty());  // and no block is left behind (TearDown)
}

TEST_F(ImagineLoaderTest, UnknownChunksAreSkippedAtEveryLevel) {
    TdddBuilder b;
    b.BeginTddd();
    // Three bytes and so a pad byte: skipping by the bare length would put the reader one byte off
    // the OBJ header.
    b.Begin("JUNK").Text("odd").End();
    b.Begin("OBJ ");
    b.Begin("XTRA").U4(1).End();
    b.Begin("DESC");
    b.Begin("ZZZZ").Text("12345").End();
    b.Name("Kept");
    // Nesting comes from the order of DESC and TOBJ inside an OBJ, so a DESC within a DESC is an
    // unknown chunk like ZZZZ; reading it as an object would give "Kept" a child.
    b.Begin("DESC").Text("not an object here").End();
    b.Points({{1, 2, 3}});
    b.End();
    b.Begin("TOBJ").End();
    b.End();
    b.Begin("TAIL").End();
    b.End();
    Loaded loaded = LoadBytes(b.Bytes());
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    EXPECT_STREQ(loaded.root->name, "Kept");
    EXPECT_EQ(loaded.root->pointList.count, 1);
    EXPECT_TRUE(loaded.root->children.IsEmpty());
}

TEST_F(ImagineLoaderTest, ListsAreReplacedOnlyByNonEmptyChunks) {
    Loaded loaded = LoadBytes(OneObject([](TdddBuilder& b) {
        b.Points({{1, 0, 0}, {2, 0, 0}});
        b.Points({});
        b.Edges({{0, 1}, {1, 0}, {0, 0}});
        // A later list replaces the earlier one whole, three edges giving way to one, and is not
        // appended to it.
        b.Edges({{1, 0}});
    }));
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    EXPECT_EQ(loaded.root->pointList.count, 2);
    ASSERT_EQ(loaded.root->edgeList.count, 1);
    EXPECT_EQ(loaded.root->edgeList[0].vert0, 1);
}

TEST_F(ImagineLoaderTest, ColourListsMatchingTheFaceCount) {
    Loaded loaded = LoadBytes(OneObject([](TdddBuilder& b) {
        b.Colours("CLST", {{9, 9, 9}, {9, 9, 9}});  // before FACE: count 2 against 0 faces
        b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        b.Edges({{0, 1}, {1, 2}, {2, 0}});
        b.Faces({{0, 1, 2}, {2, 0, 1}});
        b.Colours("CLST", {{0x12, 0x34, 0x56}, {0xFF, 0, 1}});
        b.Colours("RLST", {{1, 2, 3}});  // wrong count: skipped whole
        b.Colours("TLST", {{0, 0, 0x80}, {0x80, 0, 0}});
        b.Colours("RLST", {{0xA, 0xB, 0xC}, {0, 0, 0}});
    }));
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    const Object& object = *loaded.root;
    // The three bytes are packed with the first one highest: 0x12, 0x34, 0x56 make 0x123456.
    EXPECT_EQ(object.colours[0], 0x123456u);
    EXPECT_EQ(object.colours[1], 0xFF0001u);
    EXPECT_EQ(object.reflects[0], 0x0A0B0Cu);
    EXPECT_EQ(object.reflects[1], 0u);
    EXPECT_EQ(object.transmits[0], 0x80u);
    EXPECT_EQ(object.transmits[1], 0x800000u);
}

// The colour list is there only when a CLST chunk gave every face of the current face list its colour.
TEST_F(ImagineLoaderTest, FaceColoursTellWhetherTheFacesHaveColours) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::size_t>> lists;  // colour lists after FACE, by count
        bool facesAgain;                                         // a second FACE chunk at the end
        bool coloured;
    };
    const Case cases[] = {
        {"none", {}, false, false},
        {"a matching CLST", {{"CLST", 2}}, false, true},
        {"a CLST of another count", {{"CLST", 1}}, false, false},
        {"RLST and TLST alone", {{"RLST", 2}, {"TLST", 2}}, false, false},
        {"a new face list after the CLST", {{"CLST", 2}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = LoadBytes(OneObject([&](TdddBuilder& b) {
            b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            b.Edges({{0, 1}, {1, 2}, {2, 0}});
            b.Faces({{0, 1, 2}, {2, 0, 1}});
            for (const auto& [id, count] : c.lists) {
                b.Colours(id, std::vector<FileColour>(count, FileColour{1, 2, 3}));
            }
            // The new list has the same two faces and so the same count, which means that colours
            // kept from before would look valid; reading a FACE chunk has to drop them.
            if (c.facesAgain) {
                b.Faces({{0, 1, 2}, {2, 0, 1}});
            }
        }));
        ASSERT_NE(loaded.root, nullptr) << loaded.error;
        EXPECT_EQ(loaded.root->colours.count > 0, c.coloured);
    }
}

TEST_F(ImagineLoaderTest, BadFiles) {
    TdddBuilder lwob;
    lwob.BeginForm("LWOB");
    lwob.Begin("PNTS").End();
    lwob.End();
    // The second case holds a whole TDDD body of 12 bytes under the ID CAT, so the outer ID alone
    // must be enough to refuse it.
    const std::string cases[] = {
        lwob.Bytes(),
        std::string("CAT \0\0\0\x0cTDDDOBJ \0\0\0\0", 20),
        std::string("FORM\0\0\0\4TD", 10),
        "",
    };
    for (const std::string& bytes : cases) {
        Loaded loaded = LoadBytes(bytes);
        EXPECT_EQ(loaded.root, nullptr);
        EXPECT_EQ(loaded.error, "Bad file");
    }
    ImagineLoader loader;
    loader.factory = NewPlainObject;
    EXPECT_EQ(loader.Load("/nonexistent-directory/in.iob"), nullptr);
    EXPECT_STREQ(loader.error, "Bad file");
}

TEST_F(ImagineLoaderTest, FormWithoutObjectDescription) {
    TdddBuilder noObj;
    noObj.BeginTddd();
    noObj.Begin("JUNK").End();
    noObj.End();
    TdddBuilder emptyObj;
    emptyObj.BeginTddd();
    emptyObj.Begin("OBJ ").Begin("TOBJ").End().End();
    emptyObj.End();
    TdddBuilder empty;
    empty.BeginTddd().End();
    // These are well-formed TDDD files without a DESC, told apart from a bad file by their own
    // message. A TOBJ in an otherwise empty OBJ makes no object.
    for (const std::string& bytes : {noObj.Bytes(), emptyObj.Bytes(), empty.Bytes()}) {
        Loaded loaded = LoadBytes(bytes);
        EXPECT_EQ(loaded.root, nullptr);
        EXPECT_EQ(loaded.error, "No object in file");
    }
}

TEST_F(ImagineLoaderTest, IndicesBeyondTheListsAreRejected) {
    const std::vector<FilePoint> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<FileEdge> triangle = {{0, 1}, {1, 2}, {2, 0}};
    struct Case {
        const char* what;
        std::function<void(TdddBuilder&)> body;
        const char* error;
    };
    // Faces are checked against the edges at two points. With FACE before EDGE the message says 0
    // edges although three follow, so the check happens as FACE is read; with a later, shorter
    // EDGE chunk a further check, made after that chunk, finds edge 1 missing from a list of one.
    // Faces, edges and points count from 0.
    const Case cases[] = {
        {"face names a missing edge",
         [&](TdddBuilder& b) {
             b.Points(three);
             b.Edges(triangle);
             b.Faces({{0, 1, 2}, {0, 17, 2}});
         },
         "Face 1 names edge 17, but the object has 3 edges"},
        {"FACE before any EDGE",
         [&](TdddBuilder& b) {
             b.Points(three);
             b.Faces({{0, 1, 2}});
             b.Edges(triangle);
         },
         "Face 0 names edge 0, but the object has 0 edges"},
        {"later EDGE chunk has fewer edges",
         [&](TdddBuilder& b) {
             b.Points(three);
             b.Edges(triangle);
             b.Faces({{0, 1, 2}});
             b.Edges({{0, 1}});
         },
         "Face 0 names edge 1, but the object has 1 edges"},
        {"edge names a missing point",
         [&](TdddBuilder& b) {
             b.Points(three);
             b.Edges({{0, 1}, {1, 3}});
         },
         "Edge 1 names point 3, but the object has 3 points"},
        {"edges without points",
         [&](TdddBuilder& b) {
             b.Edges({{0, 0}});
         },
         "Edge 0 names point 0, but the object has 0 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = LoadBytes(OneObject(c.body));
        EXPECT_EQ(loaded.root, nullptr);
        EXPECT_EQ(loaded.error, c.error);
    }
}

TEST_F(ImagineLoaderTest, PointsSuppliedAfterTheEdgesAreAccepted) {
    Loaded loaded = LoadBytes(OneObject([](TdddBuilder& b) {
        b.Edges({{0, 1}, {1, 2}, {2, 0}});
        b.Faces({{0, 1, 2}});
        // Edges are held against the points once the description is complete, and chaining a face
        // needs just the edges' point numbers, so the points may come last.
        b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    }));
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    EXPECT_EQ(loaded.root->faceList.count, 1);
}

TEST_F(ImagineLoaderTest, BadNestedObjectFailsTheWholeLoad) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.TetrahedronDesc("outer");
    b.Begin("DESC");
    // The outer object's points do not count for a nested one: point 0 is already out of range,
    // and the message names it and not 9.
    b.Edges({{0, 9}});
    b.End();
    b.Begin("TOBJ").End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    Loaded loaded = LoadBytes(b.Bytes());
    EXPECT_EQ(loaded.root, nullptr);
    EXPECT_EQ(loaded.error, "Edge 0 names point 0, but the object has 0 points");
}

TEST_F(ImagineLoaderTest, TruncatedFileReadsMissingBytesAsFF) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.Begin("DESC");
    b.Points({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    b.End();
    b.End();
    b.End();
    // Cut in the middle of the second point: FORM, OBJ and DESC still claim their full sizes.
    const std::size_t pointsStart = 12 + 8 + 8 + 8 + 2;
    // The points start at 38: 12 bytes of form header and type, 8 each for the OBJ, DESC and PNTS
    // headers, and 2 for the count. Another 16 keep point 0 and the x of point 1.
    Loaded loaded = LoadBytes(b.Truncate(pointsStart + 12 + 4).Bytes());
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    ASSERT_EQ(loaded.root->pointList.count, 3);
    EXPECT_EQ(loaded.root->pointList[1].x, 4.0f);
    // A missing long reads as 0xFFFFFFFF, which is -1 / 65536 in 16.16.
    const float missing = static_cast<float>(-1.52587890625e-05);
    EXPECT_EQ(loaded.root->pointList[1].z, missing);  // file y
    EXPECT_EQ(loaded.root->pointList[2].x, missing);
}

TEST_F(ImagineLoaderTest, TruncatedFaceCountCannotReachPastTheEdges) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.Begin("DESC");
    b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    b.Edges({{0, 1}, {1, 2}, {2, 0}});
    b.Begin("FACE");
    b.End();
    b.End();
    b.End();
    b.End();
    // The FACE chunk is empty and last in the file: its count and edge numbers read as 65535.
    Loaded loaded = LoadBytes(b.Bytes());
    EXPECT_EQ(loaded.root, nullptr);
    // The message says 65535 and not -1, so indices from the file are taken as unsigned words.
    EXPECT_EQ(loaded.error, "Face 0 names edge 65535, but the object has 3 edges");
}

TEST_F(ImagineLoaderTest, HugeClaimedSizesEndAtTheEndOfTheFile) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.TetrahedronDesc("big");
    // With no TOBJ and a claimed size far beyond the file, it is the end of the file that must
    // stop the reading of OBJ and FORM, and the object left open still has to become the root.
    b.EndWithSize(0x7FFFFFF0);
    b.EndWithSize(0x7FFFFFFE);
    Loaded loaded = LoadBytes(b.Bytes());
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    EXPECT_STREQ(loaded.root->name, "big");
}

TEST_F(ImagineLoaderTest, SizeWithTheTopBitSetCannotMoveReadingBackwards) {
    // 0xFFFFFFF8 read as a signed size would be -8: skipping to the chunk's "end" would land on
    // its own header again, for ever. As an unsigned size it overruns the DESC, which ends there.
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    b.Begin("DESC");
    b.Name("kept");
    // The count and one vector are 14 real bytes and are read as usual; the false size matters
    // when the chunk is left.
    b.Begin("PNTS").U2(1).Vector(1, 2, 3).EndWithSize(0xFFFFFFF8);
    b.Name("never read");
    b.End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    Loaded loaded = LoadBytes(b.Bytes());
    ASSERT_NE(loaded.root, nullptr) << loaded.error;
    EXPECT_STREQ(loaded.root->name, "kept");
    EXPECT_EQ(loaded.root->pointList.count, 1);
}

// Makes allocation 1, 2, 3, ... of a whole load fail in turn: each must end in one of the
// out-of-memory messages with nothing left behind, and every such message must occur.
TEST_F(ImagineLoaderTest, EveryFailedAllocationIsReportedAndReleased) {
    TdddBuilder b;
    b.BeginTddd();
    b.Begin("OBJ ");
    // The chunks give failures different things to release: "first" and the coloured object are
    // replaced as root, and "second" is the root while "child" is read below it.
    b.TetrahedronDesc("first");
    b.Begin("TOBJ").End();
    b.Begin("DESC");  // a colour list is an allocation of its own
    b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    b.Edges({{0, 1}, {1, 2}, {2, 0}});
    b.Faces({{0, 1, 2}});
    b.Colours("CLST", {{1, 2, 3}});
    b.End();
    b.Begin("TOBJ").End();
    b.TetrahedronDesc("second");
    b.TetrahedronDesc("child");
    b.Begin("TOBJ").End();
    b.Begin("TOBJ").End();
    b.End();
    b.End();
    const std::string bytes = b.Bytes();

    // A load without failures gives the number of allocations to go through, so that each number
    // armed below is reached.
    const long before = HeapAllocationCount();
    {
        Loaded loaded = LoadBytes(bytes);
        ASSERT_NE(loaded.root, nullptr) << loaded.error;
    }
    const long allocations = HeapAllocationCount() - before;

    const std::set<std::string> outOfMemory = {"Out of memory", "Not enough memory for points",
                                               "Not enough memory for edges", "Not enough memory for faces"};
    std::set<std::string> seen;
    for (long failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE(failing);
        HeapFailAt(failing);
        Loaded loaded = LoadBytes(bytes);
        HeapFailAt(0);
        EXPECT_EQ(loaded.root, nullptr);
        EXPECT_EQ(outOfMemory.count(loaded.error), 1u) << loaded.error;
        seen.insert(loaded.error);
        // A tree returned by mistake is freed first, so the block count tells of leaks in the
        // loader alone.
        loaded.root.reset();
        EXPECT_EQ(HeapLiveBlocks(), liveAtStart);
    }
    // Fails as well when one of the four messages did not occur, for instance because the file
    // above lost its faces and that allocation was no longer tried.
    EXPECT_EQ(seen, outOfMemory);
}

}  // namespace

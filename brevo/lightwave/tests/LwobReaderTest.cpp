/*
 * Checks the reader that other tests rely on, using files assembled in memory. A tetrahedron must
 * be read without a message and measure as closed, while variants with one turned face or one
 * broken field must be noticed. ReadLwob reports through its returned string, where empty means
 * success.
 */
#include "brevo/testing/LwobReader.h"

#include "brevo/testing/IffBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bit pattern, since U4 takes an integer; 1.0f becomes 0x3F800000.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A tetrahedron whose polygons run (p1 - p0) x (p2 - p0) outwards, unless one is turned.
std::string Tetrahedron(bool turnOne, std::uint32_t lastCorner = 3, std::uint32_t surface = 1) {
    IffBuilder b;
    b.BeginForm("LWOB").Begin("SRFS").Text(std::string("T", 2)).End().Begin("PNTS");
    // The origin and the unit points on x, y and z, numbered 0 to 3.
    for (float p : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) {
        b.U4(Bits(p));
    }
    b.End().Begin("POLS");
    const std::uint32_t faces[4][3] = {{0, 2, 1}, {0, 1, lastCorner}, {1, 2, 3}, {2, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        const bool turn = turnOne && i == 0;
        // Turning swaps the last two corners, so face 0 changes from 0, 2, 1 to 0, 1, 2.
        b.U2(3).U2(faces[i][0]).U2(turn ? faces[i][2] : faces[i][1]).U2(turn ? faces[i][1] : faces[i][2]).U2(surface);
    }
    return b.End().End().Bytes();
}

TEST(LwobReader, ReadsAWellFormedFileAndMeasuresItsVolume) {
    LwobFile file;
    ASSERT_EQ(ReadLwob(Tetrahedron(false), file), "");
    EXPECT_EQ(file.surfaces, std::vector<std::string>{"T"});
    EXPECT_EQ(file.points.size(), 4u);
    EXPECT_EQ(file.polygons.size(), 4u);
    EXPECT_TRUE(ClosedSurface(file));
    EXPECT_TRUE(SharedEdgesRunOpposite(file));
    // Base area 1/2 times height 1, divided by 3.
    EXPECT_DOUBLE_EQ(EnclosedVolume(file), 1.0 / 6.0);
}

TEST(LwobReader, NoticesAPolygonTurnedAgainstItsNeighbours) {
    LwobFile file;
    ASSERT_EQ(ReadLwob(Tetrahedron(true), file), "");
    // The turned face 0 runs 0 to 1, as face 1 does, so their shared edge no longer runs in
    // opposite directions.
    EXPECT_FALSE(SharedEdgesRunOpposite(file));
    EXPECT_FALSE(ClosedSurface(file));
}

TEST(LwobReader, RejectsBrokenFiles) {
    std::string wrongSize = Tetrahedron(false);
    // Byte 7 is the low byte of the big-endian FORM size; 118 becomes 120, still even.
    wrongSize[7] = static_cast<char>(wrongSize[7] + 2);
    // Points count from 0 and surfaces from 1, so point 4 of four and surface 2 of one are the
    // first numbers out of range.
    const std::string cases[][2] = {
        {wrongSize, "FORM size is not the file length less 8"},
        {Tetrahedron(false, 4), "point number out of range"},
        {Tetrahedron(false, 3, 2), "surface number out of range"},
        {IffBuilder().BeginForm("LWOB").Begin("SRFS").Text(std::string("T", 2)).End().End().Bytes(),
         "chunks are not SRFS, PNTS, POLS"},
        {IffBuilder().BeginForm("LWOB").Begin("SRFS").Text("Ab").End().End().Bytes(), "SRFS name without its zero"},
        {IffBuilder().BeginForm("TDDD").End().Bytes(), "form type is not LWOB"},
    };
    for (const auto& c : cases) {
        LwobFile file;
        EXPECT_EQ(ReadLwob(c[0], file), c[1]);
    }
}

}  // namespace

// The arithmetic chain of the direction check against an independent calculation: every expected
// value below was printed by exactness/reference.py (Python doubles, rounded to single with struct
// at each step brevo stores), its output kept in exactness/reference.txt. Bit for bit: a rounding
// that the optimiser skipped changes the last place, and that is what these catch.

#include "MeshFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the value in the hexadecimal floating notation that the tables use, so a failure message
// shows the stored bits exactly. A decimal print with few digits could show two neighbouring
// floats as the same number. For example, 0.1f comes out as 0x1.99999ap-4 and the next float up as
// 0x1.99999cp-4; with an f added, either text is a valid table entry.
std::string Hex(float value) {
    // In normalised form the longest finite result has sixteen characters, as in -0x1.fffffep+127,
    // plus the terminator: a float has 23 fraction bits, so at most six hexadecimal digits follow
    // the point. Passing the size makes snprintf cut a longer text short instead of running past
    // the array.
    char text[32];
    // A float passed through variable arguments is promoted to double, which is the type %a
    // expects. Widening is exact, so the cast adds no rounding of its own.
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

::testing::AssertionResult SameBits(float actual, float expected) {
    // Compares the stored bytes, not the numeric values. With == the pair 0.0f and -0.0f would
    // count as equal although the sign bits differ, and a NaN would differ even from an identical
    // NaN; here the first pair fails and the second passes. There is no tolerance either:
    // EXPECT_FLOAT_EQ accepts values up to four places apart, which would hide a change in the
    // last place.
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) {
        return ::testing::AssertionSuccess();
    }
    // The computed value comes first and the table's value second, so the second text is the one
    // to search for in the row.
    return ::testing::AssertionFailure() << Hex(actual) << " instead of " << Hex(expected);
}

::testing::AssertionResult SameBits(const Vector& actual, const Vector& expected) {
    // Copies the components by name into local arrays, so the comparison does not depend on how
    // Vector is laid out, and padding, if it has some, cannot enter it. The messages number x, y
    // and z as 0, 1 and 2.
    const float a[3] = {actual.x, actual.y, actual.z};
    const float e[3] = {expected.x, expected.y, expected.z};
    for (int i = 0; i < 3; ++i) {
        // Resolves to the float overload, since the array elements are floats. Its message is
        // dropped and built again with the component number in front. The loop stops at the first
        // difference, so a message about component 0 says nothing about y and z.
        if (!SameBits(a[i], e[i])) {
            return ::testing::AssertionFailure() << "component " << i << ": " << Hex(a[i]) << " instead of "
                                                 << Hex(e[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// The expected normal is the unit vector along (p1 - p0) x (p2 - p0), so the order of the points
// decides its sign. In row 1 the two edges are about (8.2, -15.0, -95.9) and (123.6, 107.3, 17.9).
// Their cross product is about (10024, -12005, 2727) with length 15876, and dividing gives (0.631,
// -0.756, 0.172), the stored normal. Swapping two points would negate it and fail the comparison.
struct PlaneCase {
    // The nearly collinear rows are those whose index is divisible by three. In row 0 the x part
    // of the cross product is the difference of two products near 4.5938 and 4.5935, about 0.0003,
    // so an error that is tiny in either product becomes a large relative error in the normal. The
    // scales repeat every four rows, roughly 1, 64, 1/2048 and 16384, so a failing index also
    // tells the size of the coordinates.
    Vector p0, p1, p2, normal;
};

// Random points at four scales; every third triangle nearly collinear.
const PlaneCase planeCases[] = {
    {{0x1.dc687p-1f, -0x1.f410cap-1f, 0x1.e34f94p-2f}, {-0x1.5e31eap-1f, 0x1.f202f8p-1f, -0x1.eeb6d6p-1f},
     {-0x1.b6f86ap+0f, 0x1.1bd2d6p+1f, -0x1.e2686ap+0f}, {0x1.9e826cp-1f, 0x1.300656p-2f, -0x1.0343c2p-1f}},
    {{-0x1.a074aap+5f, -0x1.03135ap+5f, 0x1.4d1c66p+5f}, {-0x1.5f11bep+5f, -0x1.7ab27ap+5f, -0x1.b23974p+5f},
     {0x1.1e450ap+6f, 0x1.2ba048p+6f, 0x1.dc2f82p+5f}, {0x1.434ba2p-1f, -0x1.832a44p-1f, 0x1.5f9e7cp-3f}},
    {{-0x1.220b9cp-11f, 0x1.bd79a8p-11f, 0x1.7d831ap-16f}, {-0x1.19a98ep-11f, -0x1.74fbf8p-14f, -0x1.501136p-13f},
     {-0x1.b97e42p-11f, 0x1.0f561p-13f, -0x1.25ad04p-12f}, {0x1.de5c2cp-2f, 0x1.6a3212p-3f, -0x1.bb8d26p-1f}},
    {{0x1.050f14p+12f, 0x1.93542cp+14f, 0x1.10f234p+13f}, {-0x1.63df98p+12f, 0x1.54d9c2p+14f, 0x1.d0398p+14f},
     {-0x1.d3509cp+8f, 0x1.75defp+14f, 0x1.22bc1cp+14f}, {0x1.98563ep-1f, 0x1.99a49ep-2f, 0x1.ce660cp-2f}},
    {{-0x1.4fac3ep-1f, 0x1.c0940ep-1f, 0x1.861cfap-2f}, {0x1.c0ae3ep-2f, -0x1.b50212p-2f, -0x1.48a87cp-7f},
     {0x1.8c5ab2p-1f, -0x1.99ba34p-1f, -0x1.88fd28p-1f}, {0x1.8a038ap-1f, 0x1.46aa1ap-1f, 0x1.b61b48p-6f}},
    {{-0x1.6a112cp+6f, -0x1.9121b4p+2f, 0x1.1062c2p+6f}, {0x1.5ff068p+3f, -0x1.3b5486p+4f, 0x1.a52ecp-2f},
     {-0x1.00a17ep+6f, 0x1.6681a2p+6f, -0x1.d3d5e4p+4f}, {0x1.085866p-1f, 0x1.1273p-1f, 0x1.55f834p-1f}},
    {{-0x1.15999ep-11f, -0x1.8bdf86p-12f, 0x1.54b776p-11f}, {-0x1.7d1edcp-12f, 0x1.a8786cp-11f, -0x1.578f92p-12f},
     {-0x1.f2c678p-12f, 0x1.0abcf4p-17f, 0x1.5cbc54p-12f}, {0x1.7b240ap-1f, 0x1.7323dap-2f, 0x1.21c232p-1f}},
    {{-0x1.7f4c46p+10f, -0x1.688fdcp+14f, -0x1.c304a8p+8f}, {-0x1.d071a2p+12f, 0x1.3ec0a6p+14f, 0x1.913bf4p+14f},
     {0x1.c412f6p+13f, -0x1.8efa2cp+13f, -0x1.adf514p+14f}, {-0x1.c01a08p-1f, 0x1.4052a2p-3f, -0x1.d4c4bap-2f}},
    {{0x1.936502p-1f, 0x1.c72aep-1f, -0x1.5dd2f8p-1f}, {-0x1.34a37ap-13f, -0x1.37c662p-5f, 0x1.e7dcfp-1f},
     {-0x1.d3ebp-1f, -0x1.c0dp-1f, 0x1.5fff9cp-1f}, {0x1.5f6caap-1f, -0x1.722502p-1f, -0x1.43c286p-4f}},
    {{0x1.bd516ep+3f, -0x1.e2b3c6p+2f, 0x1.bc65f6p+5f}, {0x1.2ab082p+4f, 0x1.33e244p+5f, -0x1.86fffcp+5f},
     {0x1.4bafc8p+3f, -0x1.4ec44p+5f, 0x1.0abdfap+7f}, {-0x1.83bcf2p-3f, 0x1.cda5c2p-1f, 0x1.8e2462p-2f}},
    {{-0x1.f833b8p-13f, -0x1.402d2cp-12f, 0x1.f14132p-13f}, {0x1.ae5662p-12f, 0x1.905d62p-13f, -0x1.8ad03cp-12f},
     {0x1.515f16p-11f, 0x1.3b4f9cp-11f, 0x1.9c9cb6p-11f}, {0x1.584336p-1f, -0x1.75ba3ap-1f, 0x1.f71d88p-4f}},
    {{0x1.700b06p+14f, -0x1.c6a6e6p+14f, 0x1.3d2efap+13f}, {-0x1.1cd6fap+13f, -0x1.a254bcp+12f, 0x1.0f54eap+10f},
     {-0x1.4ddb78p+14f, -0x1.d5d03ep+13f, 0x1.c7de36p+14f}, {0x1.b78ccep-2f, 0x1.984e02p-1f, 0x1.b23094p-2f}},
    {{-0x1.5a1a94p-2f, 0x1.a6ea78p-1f, 0x1.79ac02p-2f}, {-0x1.7b4198p-2f, -0x1.734b88p-2f, 0x1.ad8242p-3f},
     {-0x1.7ecfap-2f, -0x1.f4b0ccp-2f, 0x1.8ac22ap-3f}, {0x1.c02824p-1f, 0x1.4d0f52p-5f, -0x1.ed6bdap-2f}},
    {{0x1.208a28p+6f, 0x1.6e2d4p+5f, -0x1.396202p+6f}, {0x1.0c1744p+6f, 0x1.e5863ep+3f, -0x1.084e4cp+5f},
     {0x1.3b29acp+6f, -0x1.28fef4p+6f, -0x1.41705ep+6f}, {0x1.f9beccp-1f, 0x1.ac8f5cp-5f, 0x1.2c9e8ep-3f}},
    {{-0x1.47fbfp-12f, 0x1.f290a4p-12f, 0x1.90a91ep-14f}, {-0x1.08e3cap-15f, 0x1.aa8102p-11f, -0x1.bcdfdap-13f},
     {0x1.2e21c2p-11f, -0x1.03be2p-10f, 0x1.28b0b4p-11f}, {-0x1.578af8p-2f, -0x1.dd394ap-2f, -0x1.a32b5ap-1f}},
    {{-0x1.42fd1p+14f, 0x1.23e9aep+13f, 0x1.3d5718p+14f}, {0x1.24092p+13f, 0x1.2795a6p+12f, 0x1.772648p+11f},
     {0x1.093f44p+14f, 0x1.bc6718p+11f, -0x1.5dc2fep+10f}, {-0x1.f8248cp-2f, 0x1.c82f1p-5f, -0x1.bcbcb4p-1f}},
    {{0x1.4d6cbep-5f, -0x1.88f838p-1f, 0x1.ecd9cep-5f}, {-0x1.0f55dap-4f, -0x1.5fca36p-1f, 0x1.a91976p-2f},
     {0x1.1d2ffap-1f, -0x1.4a3898p-2f, 0x1.762f22p-1f}, {-0x1.7007cep-2f, 0x1.c3095p-1f, -0x1.3b44bep-2f}},
    {{0x1.85cf8ep+6f, 0x1.0381b2p+5f, -0x1.26f0e2p+4f}, {-0x1.6c20dcp+5f, -0x1.2810bap+6f, -0x1.6b303ep+5f},
     {0x1.8f0deap+6f, -0x1.5fa968p+6f, 0x1.4cfbbep+6f}, {-0x1.0df42cp-1f, 0x1.15ba0ep-1f, 0x1.4ede4cp-1f}},
    {{0x1.9d8c6p-12f, 0x1.29b22cp-11f, -0x1.a4332p-11f}, {0x1.326da4p-12f, -0x1.3528d8p-11f, 0x1.73174p-12f},
     {0x1.097dbep-12f, -0x1.0eaafp-10f, 0x1.a1572ap-11f}, {-0x1.8fb63ep-1f, 0x1.e60a8ep-2f, 0x1.a03f42p-2f}},
    {{-0x1.fb87ccp+13f, -0x1.418312p+14f, 0x1.56a668p+14f}, {-0x1.a088d8p+14f, -0x1.3385a6p+12f, -0x1.2c6372p+12f},
     {0x1.61a478p+14f, -0x1.deed12p+12f, 0x1.040722p+12f}, {0x1.7f2546p-5f, -0x1.b53648p-1f, -0x1.095c4cp-1f}},
    {{0x1.507a16p-9f, -0x1.5b16f8p-5f, -0x1.b55588p-5f}, {-0x1.0406fep-4f, 0x1.8a893ap-3f, -0x1.14b63p-3f},
     {-0x1.3b1926p-3f, 0x1.b306d2p-1f, 0x1.e7df7cp-1f}, {0x1.eecc62p-1f, 0x1.faf54p-3f, -0x1.1b7bdp-4f}},
    {{-0x1.94ae86p+5f, 0x1.65ce44p+6f, -0x1.7cf306p+6f}, {-0x1.0c0344p+5f, 0x1.3f42bp+6f, -0x1.08beeep+6f},
     {-0x1.0af948p+5f, 0x1.3effacp+6f, -0x1.07eedp+6f}, {-0x1.5edd98p-3f, 0x1.cd1a76p-1f, 0x1.9910a2p-2f}},
    {{-0x1.ec509p-11f, -0x1.9aaf86p-14f, -0x1.2ee7ap-14f}, {0x1.2ed0e2p-11f, -0x1.cbe224p-13f, 0x1.40977p-11f},
     {-0x1.8d95p-13f, 0x1.1bd204p-12f, 0x1.0f514cp-11f}, {-0x1.93e228p-2f, -0x1.dcc454p-2f, 0x1.95a1a6p-1f}},
    {{-0x1.390f3ap+14f, 0x1.a92a08p+14f, -0x1.76207p+11f}, {-0x1.333112p+10f, 0x1.bb0f16p+14f, 0x1.0ac41ap+12f},
     {0x1.2a145ap+10f, -0x1.0c8096p+14f, -0x1.0677c8p+14f}, {0x1.395d0cp-2f, 0x1.a6f7c6p-2f, -0x1.b72b4p-1f}},
    {{0x1.0acc3cp-1f, 0x1.84f4ecp-7f, 0x1.44ecfp-2f}, {0x1.9032bap-2f, 0x1.757396p-2f, -0x1.69b66p-2f},
     {0x1.41a528p-2f, 0x1.250e56p-1f, -0x1.7ef5ep-1f}, {-0x1.4f4e2cp-1f, 0x1.37c0f2p-1f, 0x1.ca5cb4p-2f}},
    {{0x1.41256ep+6f, -0x1.2f98dap+6f, 0x1.342056p+6f}, {0x1.2d55f6p+5f, -0x1.701d6ap+5f, 0x1.e0ebf2p+3f},
     {0x1.519816p+6f, -0x1.16828p+6f, 0x1.000f9ep+5f}, {-0x1.97027p-2f, -0x1.ce6dcap-1f, -0x1.4c0214p-3f}},
    {{-0x1.102adp-11f, -0x1.6fac08p-11f, 0x1.d84fc8p-11f}, {0x1.03a17p-10f, 0x1.4550fp-12f, 0x1.328ccep-11f},
     {-0x1.b85072p-13f, -0x1.2c52fap-13f, 0x1.e26ecp-13f}, {-0x1.b752cp-2f, 0x1.903d6p-1f, 0x1.cf782p-2f}},
    {{0x1.263d08p+14f, 0x1.7894bp+13f, -0x1.c5d4dcp+10f}, {0x1.deb396p+12f, -0x1.6cea3ep+12f, 0x1.22c57ep+14f},
     {0x1.b80a5cp+9f, -0x1.04e5cap+14f, 0x1.e47522p+14f}, {0x1.29391ap-1f, 0x1.b6782cp-2f, 0x1.6298aep-1f}},
    {{0x1.eb6c82p-1f, -0x1.f2e49cp-3f, 0x1.514de4p-2f}, {-0x1.9d3a18p-1f, -0x1.791d4ep-1f, -0x1.18fcb4p-1f},
     {0x1.6215eep-2f, -0x1.16ac5p-1f, 0x1.41527ap-2f}, {-0x1.a9fd32p-2f, 0x1.a91922p-1f, 0x1.7bd60ap-2f}},
    {{-0x1.55cap+6f, 0x1.325398p+5f, 0x1.4359acp+5f}, {-0x1.856d7p+5f, -0x1.a1e4f4p+5f, -0x1.8e7bfp+5f},
     {-0x1.3b1d28p+0f, -0x1.f80926p+5f, -0x1.a8ecd8p+5f}, {-0x1.dfb1fcp-4f, -0x1.72f6d4p-1f, 0x1.5bc182p-1f}},
    {{0x1.3f2abap-11f, 0x1.c99ccp-11f, -0x1.639e16p-11f}, {0x1.46e4cap-15f, 0x1.4d1356p-12f, 0x1.d71b86p-11f},
     {0x1.d18318p-13f, 0x1.040caep-11f, 0x1.9b3e54p-12f}, {-0x1.d60a28p-1f, 0x1.559424p-2f, -0x1.b6ddaep-3f}},
    {{0x1.8de202p+13f, 0x1.cb8ce2p+12f, 0x1.23d922p+14f}, {-0x1.ad4d88p+14f, 0x1.f576bep+13f, -0x1.0451bap+14f},
     {-0x1.12c554p+13f, -0x1.8eac64p+12f, 0x1.2af844p+10f}, {-0x1.4db5d8p-1f, 0x1.e3c38ep-5f, 0x1.83207cp-1f}},
};

// t = (p0, p1, p2) and g = (p1, p0, p3) share the edge p0 -> p1; every second g lies nearly in t's
// plane, so its fold is a small difference of large products.
struct FoldCase {
    // p2 is the corner of t away from the shared edge and p3 is that of g. The nearly flat folds
    // have even indices. Row 0 shows how sharp they are: floats between 0.5 and 1 are 2^-24 apart,
    // and its bendFromT is close to -2^-21, about eight such steps. One rounding done differently
    // on the way is therefore a visible part of the result.
    Vector p0, p1, p2, p3;
    // The perpendicular from the edge's line to p3, not the vector from one of its end points. In
    // row 1 the edge p1 - p0 is about (-29.6, -39.2, 26.6) and the offset about (-31.1, 45.6,
    // 32.5), whose dot product is zero within the rounding of these figures. p3 - p1 is about
    // (-42.9, 30.0, 43.2), and subtracting the offset from it leaves 0.4 times the edge.
    Vector apexOffsetOfG;  // ApexOffset(edge, g)
    // The signed height of p3 over t's plane, which is t's unit normal dotted with the offset
    // above. In row 1 the normal is about (-0.632, -0.048, -0.773), giving 19.7 - 2.2 - 25.2, or
    // about -7.7. The minus sign puts p3 on the side that t's normal points away from.
    float bendFromT;       // BendAcrossEdge(t, p0, p1)
    // The same fold seen from g: the height of p2 over g's plane. The sign agrees with bendFromT
    // but the size does not, because the two apexes lie at different distances from the edge. Row
    // 1 stores about -7.71 and -6.49, with p3 about 64.1 from the edge and p2 about 53.9; both
    // ratios are 0.120, the sine of the fold angle. One value therefore cannot stand for the
    // other.
    float bendFromG;       // BendAcrossEdge(g, p1, p0)
};

// Entries are positional, so they must keep the order of the fields: four points, the offset, then
// the two bends. Hexadecimal literals carry the bits over without a decimal conversion. Changing
// even the last digit of a coordinate can change the results in its row, so inputs and results
// have to be replaced together.
const FoldCase foldCases[] = {
    {{0x1.70f0fep-3f, 0x1.637dd4p-3f, -0x1.77945ep-2f}, {-0x1.1c98a6p-2f, 0x1.3f7494p-2f, 0x1.b9aad2p-1f},
     {-0x1.e698e2p-3f, -0x1.f7ca92p-1f, 0x1.6a326p-1f}, {0x1.8eeb34p-2f, 0x1.3565b4p+1f, -0x1.b0587ep-1f},
     {0x1.c80944p-4f, 0x1.22f8d4p+1f, -0x1.b717ep-3f}, -0x1.fccb14p-22f, -0x1.298c4ap-22f},
    {{0x1.5090f2p+5f, -0x1.96f404p+2f, -0x1.2df10ap+5f}, {0x1.8f93d4p+3f, -0x1.6c8af4p+5f, -0x1.638f06p+3f},
     {0x1.4a650ep+3f, 0x1.e46c86p+4f, -0x1.c2ca5ap+3f}, {-0x1.e675acp+4f, -0x1.f3d6acp+3f, 0x1.00519ap+5f},
     {-0x1.f1a7b4p+4f, 0x1.6c8f38p+5f, 0x1.04529ap+5f}, -0x1.ed69ep+2f, -0x1.9f19d6p+2f},
    {{-0x1.0c226p-7f, -0x1.d921aep-8f, -0x1.8f32b6p-9f}, {0x1.284134p-7f, 0x1.f65ddcp-8f, 0x1.322e7ep-7f},
     {-0x1.2814cap-7f, 0x1.88b338p-16f, -0x1.d100bep-8f}, {0x1.7bd2d2p-7f, -0x1.1c42p-13f, 0x1.fb78c4p-7f},
     {0x1.411d68p-9f, -0x1.0277d8p-7f, 0x1.8dd8cep-8f}, 0x1.3d958ap-25f, 0x1.fad7ccp-26f},
    {{0x1.b5bf3p+4f, -0x1.b89f06p+8f, -0x1.04514ap+10f}, {0x1.b8cc4ep+9f, 0x1.e17494p+10f, 0x1.d40878p+10f},
     {0x1.a80e32p+10f, 0x1.5bec8ep+10f, 0x1.37feap+9f}, {-0x1.1e0e76p+4f, -0x1.7b4e9ap+10f, 0x1.2aaea4p+10f},
     {-0x1.0faf9p+8f, -0x1.a9fb1p+10f, 0x1.6dec34p+10f}, -0x1.fc487ep+10f, -0x1.017c02p+10f},
    {{-0x1.441f1ep-1f, 0x1.b8ded4p-1f, 0x1.6e10c8p-1f}, {-0x1.bbdc56p-2f, 0x1.a0544ap-1f, 0x1.064442p-1f},
     {0x1.3f53a8p-1f, -0x1.90ea56p-1f, -0x1.d36e76p-2f}, {-0x1.eb1ac4p-1f, 0x1.952006p+0f, 0x1.fde758p-1f},
     {0x1.951616p-5f, 0x1.4332e6p-1f, -0x1.9be7aap-4f}, 0x1.1dc98p-22f, 0x1.0d31eap-21f},
    {{-0x1.4942a2p+3f, 0x1.a60e48p+3f, 0x1.8efa54p+3f}, {-0x1.8178ccp+3f, 0x1.55c73ap+5f, 0x1.0dd5f6p+4f},
     {0x1.7fca14p+4f, 0x1.7286b8p+4f, 0x1.7f526ap+3f}, {-0x1.0878fcp+5f, 0x1.4bb21p+5f, 0x1.620bc2p+5f},
     {-0x1.4c6f8p+4f, -0x1.4e723ap+2f, 0x1.accf86p+4f}, -0x1.a11c52p+4f, -0x1.a79db6p+4f},
    {{-0x1.04a53cp-7f, -0x1.5a5404p-9f, -0x1.99f584p-8f}, {-0x1.e24948p-8f, 0x1.9f06c4p-10f, -0x1.5d8c4p-10f},
     {-0x1.e0a25ep-8f, -0x1.7c3646p-12f, 0x1.0066f2p-8f}, {-0x1.fc7908p-8f, -0x1.441904p-12f, -0x1.c2bf22p-8f},
     {0x1.9dc30ep-14f, 0x1.af3658p-10f, -0x1.755012p-10f}, 0x1.7341fap-26f, 0x1.a0c9eap-25f},
    {{0x1.7cb45cp+10f, -0x1.f83b56p+8f, -0x1.a0ed38p+10f}, {-0x1.4d1b36p+9f, -0x1.4adc96p+10f, 0x1.60e024p+10f},
     {-0x1.0bea2ep+9f, 0x1.e4b0ep+7f, 0x1.c4d1cp+9f}, {-0x1.3b2756p+7f, 0x1.f2098ap+10f, 0x1.3dfb18p+9f},
     {-0x1.921c34p+8f, 0x1.73d85ep+11f, 0x1.f99062p+8f}, -0x1.68b26ep+8f, -0x1.55061ep+7f},
    {{0x1.8b3c4cp-3f, -0x1.55fdc6p-1f, -0x1.09f5aap-1f}, {0x1.82164cp-2f, -0x1.ef2534p-4f, 0x1.461cbcp-3f},
     {0x1.845812p-1f, 0x1.6a7486p-2f, 0x1.59dd54p-1f}, {-0x1.71429ep-2f, -0x1.bf1a3ep+0f, -0x1.cb7c14p+0f},
     {-0x1.8a2214p-3f, -0x1.4e0e6ep-8f, 0x1.cd324cp-5f}, 0x1.57e2aap-17f, 0x1.943fc8p-17f},
    {{-0x1.2dd50cp+5f, -0x1.590a2p+5f, 0x1.8fd3c6p+5f}, {-0x1.d12b1p+4f, -0x1.52e09ap+5f, -0x1.c4b334p+3f},
     {-0x1.6d548ap+5f, 0x1.7054ep+4f, 0x1.2da216p+4f}, {-0x1.eea278p+2f, 0x1.68c68p+4f, -0x1.81a3f4p+5f},
     {0x1.058398p+4f, 0x1.01da56p+6f, 0x1.7d854ap+1f}, 0x1.bebd9p+4f, 0x1.c0d648p+4f},
    {{0x1.84c8p-8f, 0x1.748c7p-9f, 0x1.4b175ap-8f}, {-0x1.d49a36p-8f, 0x1.285564p-7f, 0x1.3e4782p-7f},
     {-0x1.a50c5cp-12f, -0x1.d852bp-9f, 0x1.60a68p-12f}, {0x1.3f4df4p-7f, 0x1.eac60ep-7f, 0x1.ca2d54p-7f},
     {0x1.f2281p-8f, 0x1.52c89ap-7f, 0x1.f0c9eap-8f}, -0x1.4d38ecp-26f, -0x1.baef9ep-27f},
    {{-0x1.c10596p+8f, 0x1.99949ep+10f, 0x1.1fbbep+10f}, {-0x1.defa1ep+10f, -0x1.a7c12ap+4f, -0x1.8d4fbep+9f},
     {-0x1.85d76p+9f, -0x1.044d34p+9f, 0x1.50174p+10f}, {0x1.b8b4b8p+8f, -0x1.fbb8dap+9f, -0x1.b0c226p+10f},
     {0x1.26d102p+11f, -0x1.ed6446p+9f, -0x1.d2ef08p+9f}, -0x1.4a5e9cp+11f, -0x1.b47f4cp+10f},
    {{-0x1.664186p-1f, -0x1.ff722cp-3f, 0x1.5636bp-4f}, {-0x1.072658p-8f, -0x1.2da258p-3f, 0x1.cd063ap-5f},
     {-0x1.85e312p-2f, 0x1.ce7d42p-1f, -0x1.1f0ae2p-1f}, {-0x1.a08774p-2f, -0x1.299454p+0f, 0x1.3c6338p-1f},
     {0x1.448c3ap-3f, -0x1.dd6fc2p-1f, 0x1.144f52p-1f}, 0x1.1c0d06p-20f, 0x1.7360cep-20f},
    {{-0x1.89b6eep+4f, -0x1.872a08p+5f, 0x1.7721bep+5f}, {-0x1.59f3p+5f, 0x1.a35b46p+4f, -0x1.76ac18p+5f},
     {-0x1.41719p+4f, 0x1.87b008p+0f, 0x1.3f683cp+5f}, {0x1.e60138p+4f, -0x1.4134fp+4f, -0x1.899aa4p+5f},
     {0x1.0f212ep+6f, -0x1.6c3898p+4f, -0x1.fb8256p+4f}, 0x1.316064p+6f, 0x1.1c7448p+5f},
    {{0x1.4beeb4p-8f, 0x1.422bb2p-8f, 0x1.1bd432p-7f}, {-0x1.e0c808p-8f, 0x1.baed06p-9f, 0x1.33d8f4p-9f},
     {0x1.eeafeep-8f, 0x1.c7991cp-8f, 0x1.5ef648p-8f}, {0x1.440684p-8f, 0x1.f51216p-10f, 0x1.0e744p-6f},
     {-0x1.77db6ep-9f, -0x1.b66bc4p-9f, 0x1.a68388p-8f}, -0x1.31f3d8p-26f, -0x1.69dba2p-27f},
    {{-0x1.5d7566p+10f, 0x1.06528ap+6f, 0x1.833668p+10f}, {0x1.d1da9p+10f, 0x1.be58e8p+8f, 0x1.899032p+10f},
     {-0x1.dccdd2p+10f, -0x1.8b8602p+10f, -0x1.e93a0ap+9f}, {0x1.76533cp+10f, 0x1.aa843ep+9f, -0x1.272124p+8f},
     {-0x1.2b6004p+5f, 0x1.bd0ff2p+8f, -0x1.d2b49cp+10f}, 0x1.56203p+10f, 0x1.0916c4p+11f},
    {{0x1.a97dd6p-1f, 0x1.f43924p-6f, -0x1.6b25a8p-1f}, {0x1.c4e548p-1f, 0x1.e8ec92p-2f, 0x1.fa895cp-1f},
     {0x1.1f8efap-1f, 0x1.120658p-7f, 0x1.943f94p-1f}, {0x1.d8acacp-1f, -0x1.69443ep-3f, -0x1.184bp+1f},
     {0x1.191d04p-3f, 0x1.5b9c82p-3f, -0x1.9148c6p-5f}, -0x1.577a44p-17f, -0x1.883f9ap-16f},
    {{0x1.9bf664p+4f, 0x1.ebd218p+1f, -0x1.268304p+5f}, {-0x1.d233ap+4f, 0x1.5e71bp+4f, -0x1.63f7c8p+3f},
     {0x1.2fa94cp+5f, -0x1.675f36p+5f, 0x1.e0ca4ap+2f}, {0x1.193bd6p+5f, -0x1.a2a6bep+4f, -0x1.645338p+4f},
     {0x1.326d1ep-7f, -0x1.aea742p+4f, 0x1.2f132cp+4f}, -0x1.9f89ap+2f, -0x1.a5136ep+3f},
    {{0x1.9fcaap-10f, -0x1.ab90cp-8f, 0x1.81768cp-9f}, {0x1.14e95p-7f, -0x1.d93cp-9f, -0x1.b06a4ap-8f},
     {0x1.f0e84p-8f, -0x1.2487bep-7f, 0x1.cd6e78p-8f}, {0x1.bb83ep-9f, -0x1.0cc278p-10f, -0x1.77611p-7f},
     {-0x1.86a272p-8f, 0x1.2122a6p-9f, -0x1.d9e908p-9f}, -0x1.8ee63cp-24f, -0x1.a2919p-24f},
    {{0x1.817df2p+8f, -0x1.aaa7fap+10f, 0x1.430e26p+8f}, {-0x1.07889cp+10f, 0x1.a500cap+9f, -0x1.6b447p+9f},
     {-0x1.0ef77ap+10f, -0x1.67708ep+10f, -0x1.eaf4ecp+9f}, {-0x1.77129ep+10f, -0x1.b946f4p+9f, 0x1.265a8cp+7f},
     {-0x1.1d5b78p+10f, -0x1.edb0a2p+8f, 0x1.6ecee8p+8f}, 0x1.0c03d6p+10f, 0x1.2e1636p+10f},
    {{0x1.6dc876p-1f, 0x1.1b26eep-1f, -0x1.1a9b92p-2f}, {0x1.b2f63ap-1f, -0x1.311b44p-2f, -0x1.2bd824p-3f},
     {0x1.74a7d6p-4f, 0x1.951f5ap-3f, -0x1.e42c42p-7f}, {0x1.91a20ap+0f, 0x1.234118p+0f, -0x1.4ea6f8p-1f},
     {0x1.dcc21p-1f, 0x1.9fef1p-4f, -0x1.375ddep-2f}, 0x1.cb023p-19f, 0x1.4fcc8cp-19f},
    {{-0x1.8b017p+4f, 0x1.b4aea2p+2f, -0x1.553a3ep+5f}, {-0x1.ea02e8p+2f, -0x1.0b0abap+2f, 0x1.4d3e82p+3f},
     {-0x1.1d992cp+5f, 0x1.f1e312p+3f, -0x1.e4eacep+1f}, {0x1.541f0cp+5f, -0x1.219a72p+5f, -0x1.3d0b4ap+3f},
     {0x1.8bf52cp+5f, -0x1.f97442p+4f, -0x1.66e384p+4f}, -0x1.be9894p+1f, -0x1.7f4928p+0f},
    {{0x1.72d7a2p-8f, 0x1.1d4174p-7f, 0x1.96b436p-8f}, {0x1.ff1bbcp-8f, -0x1.44bf7ep-10f, -0x1.677cf8p-8f},
     {-0x1.3d3864p-8f, 0x1.636384p-9f, 0x1.aa6e3p-9f}, {0x1.fcd0dep-7f, 0x1.0085e6p-6f, 0x1.55d044p-7f},
     {0x1.5fd74ap-7f, 0x1.7e7f7ep-9f, -0x1.0ec87ep-11f}, -0x1.0a156p-27f, -0x1.1f04fp-27f},
    {{0x1.4d1504p+10f, 0x1.14496ep+10f, 0x1.56af26p+9f}, {0x1.275e08p+10f, 0x1.e0f8dap+8f, 0x1.e638a8p+8f},
     {-0x1.b3d97ap+8f, -0x1.45b7bp+10f, 0x1.ae612ap+10f}, {-0x1.88f8cep+10f, 0x1.1092fp+10f, -0x1.6cebbep+9f},
     {-0x1.4c9ab8p+11f, 0x1.f010b8p+9f, -0x1.117b48p+10f}, 0x1.76182p+11f, 0x1.0764ep+11f},
    {{0x1.fed784p-2f, 0x1.980d12p-1f, 0x1.227534p-1f}, {-0x1.e7ddep-1f, 0x1.7d9da2p-1f, -0x1.1306a6p-1f},
     {-0x1.df4304p-2f, 0x1.f1521cp-1f, 0x1.5e96a2p-1f}, {-0x1.8c48eep-1f, 0x1.4cbd6ep-1f, -0x1.a265e2p-1f},
     {0x1.9f03a6p-3f, -0x1.838b12p-4f, -0x1.0c3954p-2f}, 0x1.026b9cp-22f, 0x1.f350fp-22f},
    {{-0x1.5754d8p+5f, -0x1.f9dc5ep+4f, -0x1.2a370ap+5f}, {-0x1.1dd196p+5f, 0x1.441744p+5f, -0x1.771bd8p+5f},
     {-0x1.2489d8p+4f, 0x1.16def8p+5f, -0x1.7ed91p+5f}, {-0x1.066aacp+2f, 0x1.0a51b8p+5f, 0x1.4bcb42p+5f},
     {0x1.094f5ep+5f, 0x1.06452cp+3f, 0x1.593bb8p+6f}, -0x1.659f1cp+6f, -0x1.1510c6p+4f},
    {{0x1.a7670ep-8f, -0x1.2497d4p-7f, -0x1.2d637cp-7f}, {0x1.3c2c5ep-8f, -0x1.a442dcp-11f, -0x1.b669f8p-13f},
     {0x1.d63b72p-9f, 0x1.8f6692p-8f, -0x1.23c5e6p-8f}, {0x1.83e4b8p-7f, -0x1.2fd2a4p-5f, -0x1.1e312ap-6f},
     {0x1.014c94p-9f, -0x1.6f015p-7f, 0x1.578fbap-7f}, -0x1.e556aep-25f, -0x1.f81d3ap-26f},
    {{0x1.90e974p+8f, 0x1.f13422p+9f, 0x1.10288p+9f}, {-0x1.b330f2p+10f, 0x1.af6096p+10f, 0x1.a7383ep+10f},
     {0x1.93a97cp+10f, 0x1.9aa5a4p+9f, -0x1.ed5008p+10f}, {-0x1.c97b9ap+7f, -0x1.38eba6p+10f, -0x1.0ee4a4p+10f},
     {-0x1.514248p+10f, -0x1.f420eep+10f, -0x1.3685ccp+10f}, 0x1.37b7d6p+11f, 0x1.89ff8ap+10f},
    {{-0x1.62e892p-5f, 0x1.6b26c4p-1f, 0x1.26220ap-2f}, {0x1.ea2776p-1f, -0x1.2e756ep-2f, -0x1.a199a4p-1f},
     {0x1.334e66p-1f, 0x1.868b12p-1f, 0x1.5f0084p-7f}, {0x1.5ab458p-2f, -0x1.b638c4p-4f, -0x1.9b0968p-2f},
     {-0x1.cfaedp-3f, -0x1.a4ecdep-3f, -0x1.2a2a66p-6f}, 0x1.2fd924p-21f, 0x1.ea81ccp-21f},
    {{0x1.65caf2p+4f, 0x1.7ce4d4p+4f, -0x1.40a72ap+5f}, {-0x1.409a6p+3f, 0x1.1ba87cp+0f, -0x1.2f415ep+4f},
     {-0x1.5a49b6p+5f, -0x1.7ea7c8p+4f, -0x1.92d7c6p+2f}, {0x1.a6fd2cp+3f, 0x1.7fdc3p+5f, -0x1.d9d18ep+4f},
     {-0x1.34d6d2p+3f, 0x1.7d2232p+4f, 0x1.5992aap+3f}, -0x1.6b6474p+4f, -0x1.be170ap+2f},
    {{0x1.63f6bcp-10f, -0x1.7c8304p-8f, -0x1.e29aaep-8f}, {-0x1.1d330ep-8f, -0x1.8ead5cp-10f, 0x1.c6111ep-8f},
     {-0x1.ed8aap-9f, 0x1.259132p-7f, 0x1.71785ap-8f}, {-0x1.1e4bb6p-10f, -0x1.cb8fc2p-7f, -0x1.6d798ap-10f},
     {-0x1.0a6908p-10f, -0x1.30911p-7f, 0x1.380f2ep-9f}, 0x1.8226dcp-25f, 0x1.a4608ap-25f},
    {{0x1.e68158p+8f, 0x1.7542e8p+9f, -0x1.e4955cp+10f}, {-0x1.e63e02p+10f, 0x1.70e982p+9f, 0x1.a753f6p+10f},
     {-0x1.25896ep+5f, 0x1.0b225p+10f, -0x1.447254p+10f}, {-0x1.6487b4p+10f, -0x1.14d34ap+7f, 0x1.cd44b2p+10f},
     {0x1.ad628ep+8f, -0x1.b64746p+9f, 0x1.1d6254p+8f}, -0x1.26befap+8f, -0x1.82126ep+6f},
};

// Tests the first link of the chain alone. PlaneNormal takes three points and no mesh, so a
// failure here cannot come from mesh building or edge lookup. When the fold test fails as well,
// this is the one to look at first.
TEST(Exactness, PlaneNormalMatchesTheIndependentCalculation) {
    int index = 0;
    for (const PlaneCase& c : planeCases) {
        // Attaches the zero-based table row to failures raised in this iteration; the trace ends
        // with the loop body. The macro uses its argument once, so the increment inside it is not
        // doubled.
        SCOPED_TRACE(index++);
        // A failed EXPECT lets the loop go on, so a single run lists the wrong rows together.
        // Whether they share a scale or are the nearly collinear ones helps to find the step that
        // changed.
        EXPECT_TRUE(SameBits(PlaneNormal(c.p0, c.p1, c.p2), c.normal));
    }
}

// Takes the same kind of comparison through a built mesh, with its own triangles and edges, so
// this test also depends on connectivity and on the stored direction of the shared edge.
TEST(Exactness, ApexOffsetAndBendAcrossEdgeMatchTheIndependentCalculation) {
    int index = 0;
    for (const FoldCase& c : foldCases) {
        SCOPED_TRACE(index++);
        // Vertex numbers equal the point names, 0 for p0 up to 3 for p3. The second triangle lists
        // 1 before 0, so the pair is wound consistently and the two normals face the same side
        // when the fold is flat.
        auto mesh = BuiltMesh({c.p0, c.p1, c.p2, c.p3}, {{0, 1, 2}, {1, 0, 3}});
        // The expected bends are a triangle's normal dotted with an offset, so the normals are
        // computed before either bend is requested.
        mesh->ComputeNormals();
        const PolyTriangle& t = mesh->triangles[0];
        const PolyTriangle& g = mesh->triangles[1];
        const PolyEdge* shared = t.FindEdge(*mesh, t.vert0, t.vert1);
        // These two checks are fatal because the comparisons below dereference the pointer and
        // rely on the edge's direction. A failure leaves the whole test, so later rows are not
        // run, unlike after a failed EXPECT.
        ASSERT_NE(shared, nullptr);
        // The expected offset was calculated for the edge running from p0 to p1. Reversed, the
        // edge has the same perpendicular geometrically, but the roundings on the way can fall
        // differently, and a bit comparison would notice.
        ASSERT_EQ(shared->vert0, t.vert0);
        // Passing g selects p3 as the apex; with t it would be p2 and a different vector.
        EXPECT_TRUE(SameBits(ApexOffset(*mesh, *shared, g), c.apexOffsetOfG));
        EXPECT_TRUE(SameBits(BendAcrossEdge(*mesh, t, t.vert0, t.vert1), c.bendFromT));
        // For g the first two corners are p1 and p0, the reverse of the pair given for t, which is
        // the order bendFromG was calculated with.
        EXPECT_TRUE(SameBits(BendAcrossEdge(*mesh, g, g.vert0, g.vert1), c.bendFromG));
    }
}

}  // namespace

/*
 * Checks how IFF files are read and written, using files on disk. The reading tests lay out bytes,
 * mostly with IffBuilder, store them in a TemporaryFile and walk them with Open, EnterChunk, the
 * field readers and LeaveChunk; the writing tests go from Create through BeginChunk and EndChunk
 * to Finish and compare the bytes. In reading, chunkBytes counts down the bytes left; in writing,
 * it counts up the bytes written. Entering a chunk puts the enclosing count aside, and leaving
 * brings it back less that chunk.
 */
#include "brevo/imagine/IffBlock.h"
#include "brevo/imagine/IffFile.h"

#include "brevo/support/Heap.h"
#include "brevo/testing/IffBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The size field is the caller's and need not match the body, so a test can claim 100 bytes for a
// body of two.
std::string WithSize(const char* id, std::uint32_t size, const std::string& body) {
    IffBuilder b;
    b.Begin(id).Text(body).EndWithSize(size);
    return b.Bytes();
}

TEST(IffFileRead, OddChunksAreReadWithTheirPadByte) {
    IffBuilder b;
    b.BeginForm("TEST");
    b.Begin("ODD1").Text("xyz").End();
    b.Begin("EVEN").U2(0x4142).End();
    b.End();
    TemporaryFile file(b.Bytes());

    IffFile iff;
    ASSERT_EQ(iff.Open(file.Path()), IffId("TEST"));
    // Two headers of 8 bytes, three bytes with their pad, and two bytes make 22; the form type has
    // already been taken off.
    EXPECT_EQ(iff.chunkBytes, 8 + 4 + 8 + 2);
    EXPECT_EQ(iff.EnterChunk(), IffId("ODD1"));
    EXPECT_EQ(iff.chunkBytes, 4);
    EXPECT_EQ(iff.level, 1);
    EXPECT_EQ(iff.ReadByte(), 'x');
    // Three of the 4 bytes are still unread here, so leaving has to skip them: 22 - 8 - 4 leaves
    // 10 for EVEN.
    iff.LeaveChunk();
    EXPECT_EQ(iff.level, 0);
    EXPECT_EQ(iff.chunkBytes, 10);
    EXPECT_EQ(iff.EnterChunk(), IffId("EVEN"));
    EXPECT_EQ(iff.ReadWord(), 0x4142);
    iff.LeaveChunk();
    EXPECT_EQ(iff.chunkBytes, 0);
    EXPECT_EQ(iff.sizes.depth, 0);
}

TEST(IffFileRead, OpenResults) {
    IffBuilder lwob;
    lwob.BeginForm("LWOB").End();
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t formType;
    };
    // The form type comes back whatever it is, and 0 stands for a file that does not begin with
    // FORM. In the last case just T and D (0x54, 0x44) are there, and the two missing bytes read
    // as 0xFF.
    const Case cases[] = {
        {"another form type", lwob.Bytes(), IffId("LWOB")},
        {"another chunk ID", std::string("CAT \0\0\0\4TDDD", 12), 0},
        {"empty file", "", 0},
        {"form type cut short", std::string("FORM\0\0\0\4TD", 10), static_cast<std::int32_t>(0x5444FFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFile file(c.bytes);
        IffFile iff;
        EXPECT_EQ(iff.Open(file.Path()), c.formType);
    }
    IffFile iff;
    EXPECT_EQ(iff.Open("/nonexistent-directory/file"), 0);
    EXPECT_EQ(iff.file, nullptr);
}

TEST(IffFileRead, OversizedChunkMakesTheParentCountNegative) {
    for (const std::uint32_t size : {100u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        IffBuilder b;
        b.BeginForm("TEST");
        b.Text(WithSize("BIG ", size, "ab"));
        b.End();
        TemporaryFile file(b.Bytes());
        IffFile iff;
        iff.Open(file.Path());
        iff.EnterChunk();
        // Must be taken before LeaveChunk puts the form's count back. For size 100 that count ends
        // at 10 - 8 - 100 = -98, the sign by which a reader can see that the chunk overran its
        // parent.
        const std::int32_t inner = iff.chunkBytes;
        iff.LeaveChunk();
        EXPECT_GT(inner, 0);
        EXPECT_LT(iff.chunkBytes, 0);
    }
}

TEST(IffFileRead, SkipRestMovesBackAfterReadingPastTheChunk) {
    IffBuilder b;
    b.BeginForm("TEST");
    b.Text(WithSize("SHRT", 2, "abcd"));
    b.Begin("NEXT").End();
    b.End();
    // The short chunk's declared end is 2 bytes in, so the next header starts at "cd".
    TemporaryFile file(b.Bytes());
    IffFile iff;
    iff.Open(file.Path());
    iff.EnterChunk();
    // Field reads do not stop at the chunk's end: four bytes out of two leave the count at -2, and
    // SkipRest has to step back by two.
    EXPECT_EQ(iff.ReadLong(), IffId("abcd"));
    EXPECT_EQ(iff.chunkBytes, -2);
    iff.SkipRest();
    EXPECT_EQ(iff.chunkBytes, 0);
    iff.LeaveChunk();
    EXPECT_EQ(iff.ReadWord(), ('c' << 8) | 'd');
}

// The missing bytes count as read although the stream stays at the end of the file; skipping back
// from there must reach the chunk's end, not its header, which would be read again and again.
TEST(IffFileRead, SkipRestAfterReadingPastTheEndOfTheFileReachesTheChunksEnd) {
    IffBuilder b;
    b.BeginForm("TEST");
    b.Text(WithSize("SHRT", 2, "ab"));
    TemporaryFile file(b.EndWithSize(0x7FFFFFF0).Bytes());
    IffFile iff;
    iff.Open(file.Path());
    EXPECT_EQ(iff.EnterChunk(), IffId("SHRT"));
    EXPECT_EQ(iff.ReadLong(), static_cast<std::int32_t>(('a' << 24) | ('b' << 16) | 0xFFFF));
    EXPECT_EQ(iff.ReadLong(), -1);
    // Eight bytes counted against two leave -6, while the stream stopped at offset 22. Six bytes
    // back from there is 16, inside the SHRT header that begins at 12.
    iff.SkipRest();
    iff.LeaveChunk();
    EXPECT_EQ(iff.EnterChunk(), -1);
}

TEST(IffFileRead, FractsAreSixteenDotSixteen) {
    IffBuilder b;
    b.U4(0x00010000).U4(0xFFFF8000).U4(0x00000001).U4(0x7FFFFFFF);
    TemporaryFile file(std::string("FORM\0\0\0\x14TEST", 12) + b.Bytes());
    IffFile iff;
    iff.Open(file.Path());
    EXPECT_EQ(iff.ReadFract(), 1.0f);
    EXPECT_EQ(iff.ReadFract(), -0.5f);
    EXPECT_EQ(iff.ReadFract(), static_cast<float>(1.52587890625e-05));
    EXPECT_EQ(iff.ReadFract(), static_cast<float>(2147483647.0 / 65536.0));
    EXPECT_EQ(iff.chunkBytes, 0);
}

TEST(IffFileRead, FailedGrowthOfTheCountStackIsReported) {
    IffBuilder b;
    b.BeginForm("TEST").Begin("ABCD").End().End();
    TemporaryFile file(b.Bytes());
    IffFile iff;
    iff.Open(file.Path());
    // Armed after Open, so that the allocation to fail is the one EnterChunk makes to put the
    // form's count aside.
    HeapFailAt(1);
    iff.EnterChunk();
    ASSERT_NE(iff.error, nullptr);
    EXPECT_STREQ(iff.error, "Out of memory");
}

TEST(IffFileWrite, CreateThenFinishIsAnEmptyForm) {
    TemporaryFile file;
    IffFile iff;
    ASSERT_EQ(iff.Create(file.Path(), IffId("LWOB")), 1);
    EXPECT_EQ(iff.chunkBytes, 4);
    iff.Finish();
    EXPECT_EQ(iff.file, nullptr);
    EXPECT_EQ(file.Read(), std::string("FORM\0\0\0\4LWOB", 12));
}

TEST(IffFileWrite, AFileThatIsThereKeepsOnlyTheNewForm) {
    TemporaryFile file(std::string(1000, 'x'));
    IffFile iff;
    ASSERT_EQ(iff.Create(file.Path(), IffId("LWOB")), 1);
    EXPECT_FALSE(iff.created);
    iff.Finish();
    // The old content was longer, so it must be cut off as well, or its tail would follow the 12
    // new bytes.
    EXPECT_EQ(file.Read(), std::string("FORM\0\0\0\4LWOB", 12));
}

TEST(IffFileWrite, ChunksArePaddedAndTheirSizesPatched) {
    TemporaryFile file;
    IffFile iff;
    iff.Create(file.Path(), IffId("TEST"));
    iff.BeginChunk(IffId("OUTR"));
    iff.BeginChunk(IffId("ODD "));
    iff.WriteBlock("abc", 3);
    iff.EndChunk();
    iff.BeginChunk(IffId("NUMS"));
    iff.WriteWord(0x10203);
    iff.WriteLong(0xA1B2C3D4);
    iff.WriteFloat(1.0f);
    iff.WriteByte(7);
    iff.EndChunk();
    iff.EndChunk();
    EXPECT_EQ(iff.level, 0);
    iff.Finish();

    IffBuilder expected;
    expected.BeginForm("TEST");
    expected.Begin("OUTR");
    // The size field holds the padded length.
    expected.Text(WithSize("ODD ", 4, std::string("abc\0", 4)));
    // 2 + 4 + 4 + 1 is 11 bytes; the pad is spelled out here so that the size field becomes 12.
    expected.Begin("NUMS").U2(0x0203).U4(0xA1B2C3D4).U4(0x3F800000).U1(7).U1(0).End();
    expected.End();
    expected.End();
    EXPECT_EQ(file.Read(), expected.Bytes());
}

TEST(IffFileWrite, FieldsCollectedInBlocksAreTheFieldsWrittenOneByOne) {
    // A word first, so that a long straddles the first block's end and must wait for the next.
    TemporaryFile file;
    IffFile iff;
    ASSERT_EQ(iff.Create(file.Path(), IffId("TEST")), 1);
    iff.BeginChunk(IffId("NUMS"));
    {
        // The block's scope ends before the count is checked and the chunk closed, because fields
        // still collected are handed on when the block is destroyed.
        IffBlock block(iff);
        block.WriteWord(0x10203);
        for (std::uint32_t i = 0; i < 1100; ++i) {
            block.WriteLong(0xA1B2C300u + i);
        }
        block.WriteFloat(-2.0f);
    }
    EXPECT_EQ(iff.chunkBytes, 2 + 1100 * 4 + 4);
    iff.EndChunk();
    iff.Finish();

    IffBuilder expected;
    expected.BeginForm("TEST").Begin("NUMS").U2(0x0203);
    for (std::uint32_t i = 0; i < 1100; ++i) {
        expected.U4(0xA1B2C300u + i);
    }
    expected.U4(0xC0000000u).End().End();
    EXPECT_EQ(file.Read(), expected.Bytes());
}

TEST(IffFileWrite, WrittenFileReadsBack) {
    TemporaryFile file;
    {
        IffFile writer;
        writer.Create(file.Path(), IffId("TEST"));
        writer.BeginChunk(IffId("ONE "));
        writer.WriteByte(1);
        writer.EndChunk();
        writer.BeginChunk(IffId("TWO "));
        writer.WriteLong(2);
        writer.EndChunk();
        writer.Finish();
    }
    IffFile reader;
    ASSERT_EQ(reader.Open(file.Path()), IffId("TEST"));
    EXPECT_EQ(reader.EnterChunk(), IffId("ONE "));
    EXPECT_EQ(reader.ReadByte(), 1);
    // Steps over the pad byte after ONE's single byte; without that, TWO's header would be read
    // one byte early.
    reader.LeaveChunk();
    EXPECT_EQ(reader.EnterChunk(), IffId("TWO "));
    EXPECT_EQ(reader.ReadLong(), 2);
    reader.LeaveChunk();
    EXPECT_EQ(reader.chunkBytes, 0);
}

TEST(IffFileWrite, CreateFailureIsZero) {
    IffFile iff;
    EXPECT_EQ(iff.Create("/nonexistent-directory/out", IffId("LWOB")), 0);
    EXPECT_EQ(iff.file, nullptr);
    // Finish has to cope with a file that was not opened.
    iff.Finish();
}

}  // namespace

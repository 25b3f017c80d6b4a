/*
 * Checks the stream and text helpers against real files: big-endian reads and writes, seeking, the
 * results of opening, flushing and removing, and printed text. Bytes written by a test come back
 * through a TemporaryFile, and console text through a ConsoleCapture, which holds the console
 * streams for as long as it lives. Each test makes its own files and streams, so none depends on
 * another having run.
 */
#include "brevo/support/Stream.h"
#include "brevo/support/Text.h"

#include "brevo/testing/ConsoleCapture.h"
#include "brevo/testing/IffBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <string>

namespace {

// Runs `write` on a fresh binary file and returns the bytes it wrote.
template <typename Write>
std::string Written(Write write) {
    TemporaryFile file;
    Stream* stream = OpenFile(file.Path(), "wb");
    write(stream);
    // Closing comes before reading, because buffered bytes may reach the file only at the close.
    CloseFile(stream);
    return file.Read();
}

TEST(StreamText, BigEndianReads) {
    // The length is given because the data holds zero bytes, at which a plain literal would end.
    // It is 2 + 4 + 4 bytes for the whole reads and one left over.
    TemporaryFile file(std::string("\x12\x34\x00\x00\x01\x02\x80\x00\x00\x00\x7f", 11));
    Stream* stream = OpenFile(file.Path(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadWord(stream), 0x1234);
    EXPECT_EQ(ReadLong(stream), 258u);
    EXPECT_EQ(ReadLong(stream), 0x80000000u);
    // One byte left: the missing one reads as 0xFF; after that everything is 0xFF.
    EXPECT_EQ(ReadWord(stream), 0x7FFF);
    EXPECT_EQ(ReadWord(stream), 0xFFFF);
    EXPECT_EQ(ReadLong(stream), 0xFFFFFFFFu);
    // At the end ReadByte gives -1, which no byte can equal, whereas the 0xFFFF of ReadWord could
    // also be data.
    EXPECT_EQ(ReadByte(stream), -1);
    EXPECT_EQ(CloseFile(stream), 0);
}

TEST(StreamText, BigEndianWrites) {
    EXPECT_EQ(Written([](Stream* s) {
                  WriteWord(s, 0x1234);
                  WriteLong(s, static_cast<std::uint32_t>(-2));
                  // Only the low eight bits count: 0x1AB is written, and returned, as 0xAB.
                  EXPECT_EQ(WriteByte(s, 0x1AB), 0xAB);
              }),
              std::string("\x12\x34\xFF\xFF\xFF\xFE\xAB", 7));
}

TEST(StreamText, SeekFromEachOrigin) {
    TemporaryFile file("abcdef");
    Stream* stream = OpenFile(file.Path(), "rb");
    EXPECT_EQ(SeekFile(stream, 4, 0), 0);
    EXPECT_EQ(ReadByte(stream), 'e');
    // Reading 'e' at offset 4 left the position at 5, so three back is offset 2, the 'c'.
    EXPECT_EQ(SeekFile(stream, -3, 1), 0);
    EXPECT_EQ(ReadByte(stream), 'c');
    EXPECT_EQ(SeekFile(stream, -1, 2), 0);
    EXPECT_EQ(ReadByte(stream), 'f');
    EXPECT_EQ(SeekFile(stream, -10, 0), -1);
    char buffer[8];
    SeekFile(stream, 3, 0);
    // Only "def" is left after offset 3, and the result is the count read, not the count asked
    // for.
    EXPECT_EQ(ReadBlock(stream, buffer, 8), 3);
    CloseFile(stream);
}

TEST(StreamText, WriteFailuresAreReportedWithTheSystemsReason) {
    // Unbuffered, every byte reaches the device at once; buffered, the failure shows at the flush.
    Stream* direct = OpenFile("/dev/full", "wb");
    ASSERT_NE(direct, nullptr);
    // The buffering mode has to be set before anything else is done with the stream.
    std::setvbuf(direct, nullptr, _IONBF, 0);
    EXPECT_EQ(WriteByte(direct, 1), -1);
    EXPECT_EQ(WriteWord(direct, 0x1234), -1);
    EXPECT_EQ(WriteLong(direct, 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    CloseFile(direct);

    Stream* buffered = OpenFile("/dev/full", "wb");
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(WriteLong(buffered, 1), 0);
    // Cleared so that the ENOSPC below can only come from the flush.
    errno = 0;
    EXPECT_EQ(FlushFile(buffered), -1);
    EXPECT_EQ(errno, ENOSPC);
    CloseFile(buffered);
}

TEST(StreamText, CreatingExclusivelyRefusesAnExistingFileAndRemoveFileDeletesIt) {
    TemporaryFile existing("old");
    errno = 0;
    EXPECT_EQ(OpenFile(existing.Path(), "w+xb"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(RemoveFile(existing.Path()), 0);
    // The same exclusive mode succeeds now, which shows that the file is really gone.
    Stream* fresh = OpenFile(existing.Path(), "w+xb");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(CloseFile(fresh), 0);
    EXPECT_EQ(RemoveFile("/nonexistent-directory/file"), -1);
}

TEST(StreamText, OpenFailureIsNull) { EXPECT_EQ(OpenFile("/nonexistent-directory/file", "rb"), nullptr); }

TEST(StreamText, PutLineAndPrintfGoToStandardOutput) {
    ConsoleCapture console;
    PutLine("");
    PutLine("text");
    Printf("%ld|%08lx|%.2f|%s\n", -5L, 0xABCUL, 1.5, "s");
    PutLine(StandardError(), "to error");
    EXPECT_EQ(console.Output(), "\ntext\n-5|00000abc|1.50|s\n");
    EXPECT_EQ(console.Error(), "to error\n");
}

TEST(StreamText, PrintNumberedWritesWhatTheLibrarysFormattingWrites) {
    // With 250 letters, "12345" and the "\r" make 256 characters, one more than the 255 that fit,
    // so the "\r" is lost. In the last case the cut falls inside the number, after "12345".
    const std::string longText(250, 'a');
    const struct {
        const char* text;
        long number;
        const char* end;
    } cases[] = {
        {"Aligning part ", 0, "\r"},
        {"Aligning part ", 9, "\r"},
        {"Aligning part ", 10, "\r"},
        {"Aligning part ", 65534, "\r"},
        {"", -1, ""},
        {"x", LONG_MIN, "y"},
        {"x", LONG_MAX, "y"},
        {longText.c_str(), 12345, "\r"},
        {longText.c_str(), 1234567, "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number));
        char expected[256];
        std::snprintf(expected, sizeof expected, "%s%ld%s", c.text, c.number, c.end);
        // A new capture for each case, so that Output holds this case's text alone.
        ConsoleCapture console;
        PrintNumbered(c.text, c.number, c.end);
        EXPECT_EQ(console.Output(), expected);
    }
}

TEST(StreamText, FormattedTextIsCutAfter255Characters) {
    const std::string longText(300, 'x');
    EXPECT_EQ(Written([&](Stream* s) { FilePrintf(s, "%s", longText.c_str()); }), std::string(255, 'x'));
}

}  // namespace

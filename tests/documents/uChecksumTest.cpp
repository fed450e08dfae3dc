/*
 * Checks the CRC-32 helpers against the standard CRC-32 values, including chaining a partial
 * result into the next call. It also checks the "$" plus eight hex digits text form and the file
 * versions, which must agree with the in-memory checksum and must report failure for a missing
 * file.
 */
#include "documents/uChecksum.h"

#include "support/TestSupport.h"

#include <random>

namespace
{

TEST(ChecksumTest, MatchesTheStandardCrc32)
{
    const struct {
        QByteArray bytes;
        quint32 crc;
    } cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {QByteArray(32, '\0'), 0x190A55AD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes.toStdString();
    // The CRC of "12345" passed as the starting value must give the same result as one call over
    // all of "123456789".
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u) << "calls chain";
}

TEST(ChecksumTest, TextIsDollarAndEightUpperCaseDigits)
{
    EXPECT_EQ(ChecksumText(0xCBF43926), "$CBF43926");
    EXPECT_EQ(ChecksumText(0xabc), "$00000ABC");
    EXPECT_EQ(ChecksumText(0), "$00000000");
}

class ChecksumFileTest : public TIsolatedTest
{
};

TEST_F(ChecksumFileTest, FileChecksumReadsTheWholeFileInBlocks)
{
    QByteArray bytes(9 << 20, Qt::Uninitialized); // more than two blocks
    // A fixed seed makes the 9 MiB of random bytes the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(3);
    for (char& c : bytes)
        c = char(random());
    const QString path = WriteFile("big.bin", bytes);
    EXPECT_EQ(FileCrc32(path), Crc32(bytes));
    EXPECT_EQ(FileChecksumText(WriteFile("digits.txt", "123456789")), "$CBF43926");

    QString error;
    // A missing file yields no value and fills the optional error text, and the text form then
    // comes back empty instead of a "$" string.
    EXPECT_FALSE(FileCrc32(TestFolder() + "/missing", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(FileChecksumText(TestFolder() + "/missing").isEmpty());
}

} // namespace

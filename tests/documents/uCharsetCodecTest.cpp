#include "documents/uCharsetCodec.h"

#include "CharsetTestSupport.h"
#include "documents/uCharset.h"
#include "documents/uCharsetTables.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <set>

namespace
{

// Entries 80, 81, C0 and FF of each row, as the rows list them.
TEST(RecodeTablesTest, RowsHoldTheirListedEntries)
{
    const struct {
        int charset;
        bool to;
        unsigned char e80, e81, eC0, eFF;
    } rows[] = {
        {1, true, 0xC0, 0xC1, 0x90, 0xFF}, {1, false, 0xB0, 0xB1, 0x80, 0xEF},
        {2, true, 0x80, 0x81, 0xFE, 0xDA}, {2, false, 0x80, 0x81, 0xE1, 0xD1},
        {3, true, 0x80, 0x81, 0xC0, 0xFF}, {3, false, 0x80, 0x81, 0xC0, 0xFF},
        {4, true, 0x80, 0x81, 0xD0, 0xFF}, {4, false, 0x80, 0x81, 0xB0, 0xEF},
        {5, true, 0x80, 0x81, 0xC0, 0xFF}, {5, false, 0x80, 0x81, 0xC0, 0xFF},
        {6, true, 0xC4, 0x81, 0xC0, 0xA1}, {6, false, 0x80, 0x81, 0xD9, 0xFF},
        {7, true, 0xC0, 0xC1, 0xBC, 0xA4}, {7, false, 0xAB, 0xAE, 0x80, 0xDF},
        {8, true, 0x80, 0x81, 0xDC, 0x80}, {8, false, 0xFF, 0x81, 0xFD, 0xFF},
    };
    for (const auto& r : rows) {
        auto entry = [&](unsigned char b) {
            return r.to ? RecodeTableToWorking(r.charset, b) : RecodeTableFromWorking(r.charset, b);
        };
        EXPECT_EQ(entry(0x80), r.e80) << r.charset << (r.to ? " to" : " from");
        EXPECT_EQ(entry(0x81), r.e81) << r.charset;
        EXPECT_EQ(entry(0xC0), r.eC0) << r.charset;
        EXPECT_EQ(entry(0xFF), r.eFF) << r.charset;
        EXPECT_EQ(entry(0x41), 0x41) << "ASCII stays";
    }
    // Sample entries from inside the rows.
    EXPECT_EQ(RecodeTableToWorking(2, 0xA3), 0xB8);   // KOI8-R ё -> 1251 ё
    EXPECT_EQ(RecodeTableFromWorking(3, 0x8A), 0xA9); // 1250 Š -> Latin 2 Š
    EXPECT_EQ(RecodeTableToWorking(5, 0xB5), 0xA1);
    for (int identity : {0, 9, 10})
        EXPECT_EQ(RecodeTableToWorking(identity, 0xC8), 0xC8);
    EXPECT_EQ(RecodeTableCodePage(2), 1251);
    EXPECT_EQ(RecodeTableCodePage(3), 1250);
    EXPECT_EQ(RecodeTableCodePage(5), 1256);
    EXPECT_EQ(RecodeTableCodePage(8), 1253);
}

// Every table maps the 256 bytes to 256 different characters, ASCII to itself, and its inverse
// gives every byte back.
void ExpectBijective(const TByteCharset* table, const std::string& name)
{
    ASSERT_NE(table, nullptr) << name;
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = table->Char(static_cast<unsigned char>(b));
        if (b < 0x80) {
            EXPECT_EQ(c, b) << name;
        }
        EXPECT_FALSE(QChar::isSurrogate(c)) << name;
        EXPECT_TRUE(seen.insert(c).second) << name << ": byte " << b << " shares its character";
        EXPECT_EQ(table->Byte(c), b) << name;
    }
}

TEST(ByteCharsetTest, EveryCodePageTableIsABijection)
{
    for (int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 720, 737, 775,
                     850, 852, 857, 862, 866})
        ExpectBijective(CodePageCharset(page), "code page " + std::to_string(page));
    EXPECT_EQ(CodePageCharset(936), nullptr) << "multi-byte code pages have no byte table";
    EXPECT_EQ(CodePageCharset(99999), nullptr);
}

TEST(ByteCharsetTest, UndefinedBytesTakeReservedCharacters)
{
    const struct {
        int page;
        unsigned char byte;
        char16_t expected;
    } cases[] = {
        {1252, 0x80, 0x20AC}, {1252, 0x81, 0x0081}, {1252, 0x9D, 0x009D}, {1251, 0x98, 0x0098},
        {1251, 0xE0, 0x0430}, {1253, 0xD2, 0xF7D2}, {1253, 0xFF, 0xF7FF}, {866, 0xA0, 0x0430},
        {437, 0x1A, 0x001A}, // ASCII, not the converter's graphic swap
    };
    for (const auto& c : cases) {
        const TByteCharset* table = CodePageCharset(c.page);
        ASSERT_NE(table, nullptr) << "the system has no converter for code page " << c.page;
        EXPECT_EQ(table->Char(c.byte), c.expected) << c.page << " " << int(c.byte);
    }
    EXPECT_EQ(CodePageCharset(1252)->Byte(U'中'), -1);
    EXPECT_EQ(CodePageCharset(1252)->Byte(U'😀'), -1);
}

TEST(ByteCharsetTest, TableCharsetsAreBijectionsThatFollowTheirTables)
{
    for (int charset = 2; charset <= 8; ++charset)
        ExpectBijective(CharsetTable(charset), CharsetCaption(charset).toStdString());
    const TByteCharset* koi8 = CharsetTable(2);
    ASSERT_NE(koi8, nullptr);
    EXPECT_EQ(koi8->Char(0xC1), u'а'); // through 1251 E0
    EXPECT_EQ(koi8->Char(0xA3), u'ё');
    // Bytes 98 and A8 both lead to 1251 98; the reverse table names A8, so 98 takes KOI8-R's
    // own character there.
    EXPECT_EQ(koi8->Char(0xA8), 0x0098);
    EXPECT_EQ(koi8->Char(0x98), 0x2264);
    EXPECT_EQ(CharsetTable(9), nullptr);
}

TEST(OemCodePageTest, FollowsTheWorkingCodePage)
{
    const TEnvOverride noOem("TESSARY_OEMCODEPAGE", QByteArray());
    const struct {
        int ansi;
        int oem;
    } pairs[] = {{1251, 866}, {1250, 852}, {1253, 737}, {1254, 857},
                 {1255, 862}, {1256, 720}, {1257, 775}, {874, 874}};
    for (const auto& p : pairs) {
        const TEnvOverride ansi("TESSARY_CODEPAGE", QByteArray::number(p.ansi));
        EXPECT_EQ(OemCodePage(), p.oem) << p.ansi;
    }
    const TEnvOverride ansi("TESSARY_CODEPAGE", "1252");
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(OemCodePage(), 437);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(OemCodePage(), 850);
    QLocale::setDefault(saved);
    const TEnvOverride forced("TESSARY_OEMCODEPAGE", "866");
    EXPECT_EQ(OemCodePage(), 866);
}

TEST(RecodeTest, ConvertsBytesBetweenCharsets)
{
    const TCodePages pages(1251, 866);
    const struct {
        const char* name;
        QByteArray text;
        int from, to;
        QByteArray expected;
    } cases[] = {
        {"Windows to KOI8-R through the table", "\xE0\xE1 ok", 0, 2, "\xC1\xC2 ok"},
        {"KOI8-R to Windows", "\xC1\xC2", 2, 0, "\xE0\xE1"},
        {"Windows to DOS through the OEM page", "\xE0\xAA", 0, 1, "\xA0\xF2"},
        {"DOS to Windows through the OEM page", "\xA0\xF2", 1, 0, "\xE0\xAA"},
        {"Windows to UTF-8", "\xE0", 0, 9, "\xD0\xB0"},
        {"UTF-8 to Windows", "\xD0\xB0", 9, 0, "\xE0"},
        {"invalid UTF-8 stays", "\xFF\xFE", 9, 0, "\xFF\xFE"},
        {"a character 1251 lacks becomes ?", "\xE4\xB8\xAD", 9, 0, "?"},
        {"DOS to KOI8-R through both tables", "\xA0", 1, 2, "\xC1"},
        {"UTF-16 is the identity", "\xE0\x98", 10, 0, "\xE0\x98"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Recode(c.text, c.from, c.to), c.expected) << c.name;
}

TEST(RecodeTest, SnapshotRuleBringsTheLoadedTextBack)
{
    // The charset switch of the recoding command: the snapshot S taken in charset 0, then each
    // switch to N shows Recode(S, N, 0). "Привет Ёжик, ёлка!" in each charset, by hand from the
    // code charts: KOI8-R and DOS (866) put the letters, Ё and ё elsewhere than 1251 does.
    const TCodePages pages(1251, 866);
    const QByteArray windows = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xE6\xE8\xEA, \xB8\xEB\xEA\xE0!";
    const QByteArray koi8 = "\xF0\xD2\xC9\xD7\xC5\xD4 \xB3\xD6\xC9\xCB, \xA3\xCC\xCB\xC1!";
    const QByteArray dos = "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xA6\xA8\xAA, \xF1\xAB\xAA\xA0!";
    EXPECT_EQ(Recode(koi8, 2, 0), windows) << "a KOI8-R file shown as KOI8-R";
    EXPECT_EQ(Recode(dos, 1, 0), windows) << "a DOS file shown as DOS";
    EXPECT_EQ(Recode(windows, 0, 2), koi8);
    EXPECT_EQ(Recode(windows, 0, 1), dos);

    // Back to Windows shows the text as loaded, bytes no charset defines included.
    const QByteArray loaded = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xF2\xAA\x98";
    EXPECT_EQ(Recode(loaded, 0, 0), loaded);
    // DOS from a charset-0 snapshot is the OEM-to-ANSI conversion, not the DOS table.
    EXPECT_EQ(Recode("\xF2", 1, 0), "\xAA");
    EXPECT_EQ(RecodeTableToWorking(1, 0xF2), 0xF2);
}

} // namespace

/*
 * Checks the byte/character translations of the hex view (ANSI, DOS, ASCII, Mac and EBCDIC) in
 * both directions. It covers how a byte is shown, which byte a typed character gives, which bytes
 * a search text becomes, and how bytes fold to lower case. The table-driven tests pair each case
 * with a name that is streamed into the failure message, so a failing row identifies itself. All
 * tests but the last run under the fixture below; the last is a plain TEST that sets only the
 * working code page itself.
 */
#include "hex/uHexTranslation.h"

#include "documents/CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <set>

namespace
{

using enum TTranslationType;

// Windows-1252 as the working code page and 437 as the OEM page, whatever the machine's locale.
class THexTranslationTest : public ::testing::Test
{
protected:
    // Being members, both overrides are constructed before the test body runs, so every
    // translation call in a fixture test already sees them.
    TEnvOverride m_ansi{"TESSARY_CODEPAGE", "1252"};
    TEnvOverride m_oem{"TESSARY_OEMCODEPAGE", "437"};
};

} // namespace

// Walks all 256 bytes. Bytes below 0x80 must map to themselves, and AnsiToMac must undo MacToAnsi
// for every byte. The set ends with 256 entries only if no two bytes share a target, which makes
// the table a permutation.
TEST_F(THexTranslationTest, MacTableIsAPermutationWithAnExactInverse)
{
    std::set<int> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char ansi = MacToAnsi(static_cast<unsigned char>(byte));
        if (byte < 0x80) {
            EXPECT_EQ(ansi, byte);
        }
        seen.insert(ansi);
        EXPECT_EQ(AnsiToMac(ansi), byte) << byte;
    }
    EXPECT_EQ(seen.size(), 256u);
    // Fixed samples pin particular entries, so a shifted table that is still a permutation with an
    // inverse would fail here.
    EXPECT_EQ(MacToAnsi(0x80), 0xC4);
    EXPECT_EQ(MacToAnsi(0xA5), 0x80);
    EXPECT_EQ(MacToAnsi(0xFF), 0x9D);
}

// A result of 0 marks an EBCDIC byte with no ANSI counterpart; those bytes are not counted. The
// same 0 is what AnsiToEbcdic('[') is expected to return for a character EBCDIC cannot hold.
TEST_F(THexTranslationTest, EbcdicKnowsItsNinetyTwoCodesAndTypesAmpersandAs50)
{
    int characters = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char ansi = EbcdicToAnsi(static_cast<unsigned char>(byte));
        if (ansi == 0)
            continue;
        ++characters;
        // 0x51 is left out of the round trip because it also shows as '&', while the reverse
        // direction picks 0x50 for that character, as the checks below state.
        if (byte != 0x51) {
            EXPECT_EQ(AnsiToEbcdic(ansi), byte) << byte;
        }
    }
    EXPECT_EQ(characters, 92);
    EXPECT_EQ(EbcdicToAnsi(0x51), '&');
    EXPECT_EQ(AnsiToEbcdic('&'), 0x50);
    EXPECT_EQ(EbcdicToAnsi(0x4F), 0xFE);
    EXPECT_EQ(EbcdicToAnsi(0x6A), '|');
    EXPECT_EQ(AnsiToEbcdic('['), 0);
}

// One display case: a byte read under a translation and the character the view should show for it,
// with '.' for masked bytes.
struct TDisplayRow {
    const char* name;
    TTranslationType translation;
    unsigned char byte;
    char16_t shown;
};

TEST_F(THexTranslationTest, DisplayCharacters)
{
    const TDisplayRow rows[] = {
        {"ANSI letter", ttAnsi, 0x41, u'A'},
        {"ANSI euro", ttAnsi, 0x80, u'€'},
        {"ANSI tab is masked", ttAnsi, 0x09, u'.'},
        {"ANSI NUL is masked", ttAnsi, 0x00, u'.'},
        {"ANSI DEL is masked", ttAnsi, 0x7F, u'.'},
        {"ANSI undefined 81 is masked", ttAnsi, 0x81, u'.'},
        {"ANSI space stays", ttAnsi, 0x20, u' '},
        {"DOS e acute", ttDos8, 0x82, u'é'},
        {"DOS box line", ttDos8, 0xC4, u'─'},
        {"ASCII below 128", ttASCII, 0x41, u'A'},
        {"ASCII from 128 is masked", ttASCII, 0x82, u'.'},
        {"Mac 80 is A umlaut", ttMac, 0x80, u'Ä'},
        {"Mac below 128 is itself", ttMac, 0x61, u'a'},
        {"EBCDIC C1 is A", ttEBCDIC, 0xC1, u'A'},
        {"EBCDIC 4F is thorn", ttEBCDIC, 0x4F, u'þ'},
        {"EBCDIC 40 is a space", ttEBCDIC, 0x40, u' '},
        {"EBCDIC unlisted is masked", ttEBCDIC, 0x41, u'.'},
        {"EBCDIC 00 is masked", ttEBCDIC, 0x00, u'.'},
    };
    // unicode() turns the returned QChar into a UTF-16 code unit, so it compares directly with the
    // char16_t in the row.
    for (const TDisplayRow& row : rows)
        EXPECT_EQ(HexDisplayChar(row.translation, row.byte).unicode(), row.shown) << row.name;
    // A third argument replaces the mask character, so the masked byte 0x01 comes back as '*'
    // instead of '.'.
    EXPECT_EQ(HexDisplayChar(ttAnsi, 0x01, u'*'), QChar(u'*'));
}

// byte is an int rather than unsigned char so that -1 can stand for a character the translation
// cannot type.
struct TInputRow {
    const char* name;
    TTranslationType translation;
    char16_t typed;
    int byte;
};

TEST_F(THexTranslationTest, TypedCharacters)
{
    const TInputRow rows[] = {
        {"ANSI e acute", ttAnsi, u'é', 0xE9},   {"ANSI has no Cyrillic", ttAnsi, u'ж', -1},
        {"DOS e acute", ttDos8, u'é', 0x82},    {"DOS box line", ttDos8, u'─', 0xC4},
        {"ASCII letter", ttASCII, u'a', 0x61},  {"ASCII refuses from 128", ttASCII, u'é', -1},
        {"Mac A umlaut", ttMac, u'Ä', 0x80},    {"Mac letter", ttMac, u'z', 'z'},
        {"EBCDIC A", ttEBCDIC, u'A', 0xC1},     {"EBCDIC ampersand", ttEBCDIC, u'&', 0x50},
        {"EBCDIC thorn", ttEBCDIC, u'þ', 0x4F}, {"EBCDIC refuses [", ttEBCDIC, u'[', -1},
    };
    for (const TInputRow& row : rows)
        EXPECT_EQ(HexInputByte(row.translation, QChar(row.typed)), row.byte) << row.name;
}

// An empty QByteArray as the expected bytes marks a text with at least one character the
// translation has no byte for. With translate false the text is expected as its ANSI bytes,
// whatever the translation.
struct TSearchRow {
    const char* name;
    TTranslationType translation;
    const char16_t* text;
    bool translate;
    QByteArray bytes;
};

TEST_F(THexTranslationTest, SearchBytes)
{
    const TSearchRow rows[] = {
        {"EBCDIC AB", ttEBCDIC, u"AB", true, QByteArray("\xC1\xC2")},
        {"EBCDIC without translate keeps ANSI", ttEBCDIC, u"AB", false, QByteArray("AB")},
        {"EBCDIC cannot hold [", ttEBCDIC, u"A[", true, QByteArray()},
        {"ANSI cannot hold Cyrillic", ttAnsi, u"aж", true, QByteArray()},
        {"DOS e acute", ttDos8, u"é", true, QByteArray("\x82")},
        {"DOS box line not in ANSI", ttDos8, u"─", true, QByteArray("\xC4")},
        {"ASCII uses the OEM bytes", ttASCII, u"é", true, QByteArray("\x82")},
        {"Mac from 128 only", ttMac, u"aÄ", true, QByteArray("a\x80")},
    };
    for (const TSearchRow& row : rows)
        EXPECT_EQ(HexSearchBytes(row.translation, QString::fromUtf16(row.text), row.translate),
                  row.bytes)
            << row.name;
}

// The ANSI fold table must agree with HexLowerAnsi on every one of the 256 bytes, so the table and
// the single-byte function cannot drift apart. The EBCDIC and DOS tables fold within their own
// encoding.
TEST_F(THexTranslationTest, LowerCaseFollowsTheCharacters)
{
    EXPECT_EQ(HexLowerAnsi('A'), 'a');
    EXPECT_EQ(HexLowerAnsi(0xC0), 0xE0); // À
    EXPECT_EQ(HexLowerAnsi(0xD7), 0xD7); // × has no case
    EXPECT_EQ(HexLowerAnsi(0x8A), 0x9A); // Š
    EXPECT_EQ(HexLowerAnsi(0x9F), 0xFF); // Ÿ
    EXPECT_EQ(HexLowerAnsi('1'), '1');

    const auto ansi = HexFoldTable(ttAnsi);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(ansi[size_t(byte)], HexLowerAnsi(static_cast<unsigned char>(byte)));
    // EBCDIC letters fold to EBCDIC letters: B to b, S to s, and never into each other.
    const auto ebcdic = HexFoldTable(ttEBCDIC);
    // 0xC2 folds to 0x82 and 0xE2 to 0xA2, and 0x82 is already lower case and folds to itself.
    EXPECT_EQ(ebcdic[0xC2], 0x82);
    EXPECT_EQ(ebcdic[0xE2], 0xA2);
    EXPECT_EQ(ebcdic[0x82], 0x82);
    const auto dos = HexFoldTable(ttDos8);
    EXPECT_EQ(dos[0x90], 0x82); // É to é in 437
}

// The working code page here is 1251 rather than the fixture's 1252. Byte 0xC0 therefore shows and
// folds as a Cyrillic letter, ж gets a byte, and é, which has byte 0xE9 under 1252, gets -1.
TEST(HexTranslationCodePageTest, AnsiIsTheWorkingCodePage)
{
    const TEnvOverride ansi("TESSARY_CODEPAGE", "1251");
    EXPECT_EQ(HexDisplayChar(ttAnsi, 0xC0), QChar(u'А'));
    EXPECT_EQ(HexInputByte(ttAnsi, QChar(u'ж')), 0xE6);
    EXPECT_EQ(HexLowerAnsi(0xC0), 0xE0);
    EXPECT_EQ(HexAnsiByte(QChar(u'é')), -1);
}

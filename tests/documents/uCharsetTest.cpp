/*
 * Checks how raw bytes are classified before a file is loaded. It covers DetectEncoding on buffers
 * and devices, the binary test, and the UTF-16 guess over a 1024-byte head with the full file
 * size. It also covers DetectFileEncoding, whose answer for valid UTF-8 depends on a UTF-8 locale
 * unless the working code pages are forced. Further tests cover line-break style detection, the
 * two conversion functions, which count an LF CR pair differently, and the captions of the charset
 * menu. The cases are table-driven, and each row names itself in the failure message.
 */
#include "documents/uCharset.h"
#include "base/uProgramText.h"

#include "CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <random>

namespace
{

// piece is read up to its first zero byte, so it cannot carry 00.
QByteArray Repeat(const char* piece, int times)
{
    return QByteArray(piece).repeated(times);
}

struct TDetectCase {
    const char* name;
    QByteArray bytes;
    TTextEncoding expected;
};

TEST(DetectEncodingTest, FollowsTheDetectionRules)
{
    // Four two-byte sequences, eight bytes in all: four is the number of valid multi-byte
    // sequences a UTF-8 verdict needs, with at least one byte after the fourth.
    const QByteArray e4 = Repeat("\xC3\xA9", 4);
    // A BOM decides at once. Otherwise a malformed byte before the fourth sequence gives 8-bit,
    // and one after it does not matter. Overlong forms, surrogates, code points above U+10FFFF and
    // F5 lead bytes count as malformed. Only the first 8192 bytes are examined, so 8184 letters
    // plus e4 end the fourth sequence exactly at the window edge, and the x after it is not seen.
    const TDetectCase cases[] = {
        {"empty: 8-bit", "", teAnsi},
        {"a single byte: 8-bit", "\xFF", teAnsi},
        {"UTF-8 BOM and text: UTF-8", "\xEF\xBB\xBFtext", teUTF8},
        {"the BOM alone (3 bytes): UTF-8", "\xEF\xBB\xBF", teUTF8},
        {"half a BOM: 8-bit", "\xEF\xBB", teAnsi},
        {"four sequences and a byte more: UTF-8", e4 + "x", teUTF8},
        {"four sequences ending the bytes: 8-bit", e4, teAnsi},
        {"three sequences among ASCII: 8-bit", "a\xC3\xA9 b\xC3\xA9 c\xC3\xA9 d", teAnsi},
        {"pure ASCII: 8-bit", "plain text\r\n", teAnsi},
        {"four-byte sequences: UTF-8", Repeat("\xF0\x9F\x98\x80", 4) + "!", teUTF8},
        {"three-byte sequences: UTF-8", Repeat("\xE4\xB8\xAD", 4) + "!", teUTF8},
        {"a stray FF before the fourth: 8-bit", Repeat("\xC3\xA9", 3) + "\xFF" + e4 + "x", teAnsi},
        {"a stray FF after the fourth: UTF-8", e4 + "x\xFF", teUTF8},
        {"an extra continuation byte: 8-bit", "\xC3\xA9\xA9" + e4 + "x", teAnsi},
        {"overlong C0 80: 8-bit", "\xC0\x80" + e4 + "x", teAnsi},
        {"E0 9F (overlong): 8-bit", "\xE0\x9F\x80" + e4 + "x", teAnsi},
        {"ED A0 (surrogate): 8-bit", "\xED\xA0\x80" + e4 + "x", teAnsi},
        {"F4 90 (beyond U+10FFFF): 8-bit", "\xF4\x90\x80\x80" + e4 + "x", teAnsi},
        {"F5 lead byte: 8-bit", "\xF5\x80\x80\x80" + e4 + "x", teAnsi},
        {"sequences only after 8192 bytes: 8-bit", QByteArray(8192, 'a') + e4 + "x", teAnsi},
        {"the fourth sequence ends the window: 8-bit", QByteArray(8192 - 8, 'a') + e4 + "x",
         teAnsi},
        {"FF FE and ASCII letters: UTF-16 LE",
         QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         teUTF16LE},
        {"FE FF: UTF-16 BE", QByteArray("\xFE\xFF\0a\0b", 6), teUTF16BE},
        {"FF FE alone: UTF-16 LE", "\xFF\xFE", teUTF16LE},
        {"FE alone: 8-bit", "\xFE", teAnsi},
    };
    for (const TDetectCase& c : cases)
        EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.name;
}

TEST(DetectEncodingTest, DeviceFormLooksFromThePositionAndRestoresIt)
{
    // Three ASCII letters, then five two-byte sequences.
    QByteArray bytes = "abc" + Repeat("\xC3\xA9", 5);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // From offset 3 the device holds the five sequences, so the fourth has a byte after it; the
    // call must leave pos back at 3.
    buffer.seek(3);
    EXPECT_EQ(DetectEncoding(buffer), teUTF8);
    EXPECT_EQ(buffer.pos(), 3);
    buffer.seek(4); // from the middle of a sequence: malformed
    EXPECT_EQ(DetectEncoding(buffer), teAnsi);
}

struct TBinaryCase {
    const char* name;
    QByteArray bytes;
    bool binary;
};

// Gives size bytes of x with the listed offsets overwritten; each offset must lie below size.
QByteArray WithBytes(int size, std::initializer_list<std::pair<int, char>> at)
{
    QByteArray bytes(size, 'x');
    for (const auto& [offset, value] : at)
        bytes[offset] = value;
    return bytes;
}

TEST(FileKindTest, BinaryFollowsTheHundredByteRules)
{
    // Below 100 bytes, three control bytes such as 01 or 05 make the data binary, while three 00
    // bytes or two 07 bytes do not. At 100 bytes, 11 bytes of 00, 0B or 1F make it binary and 10
    // do not. TAB, LF and CR alone leave it text, and bytes after the first 100 are not looked at.
    const TBinaryCase cases[] = {
        {"40 bytes, three 01: binary", WithBytes(40, {{1, 1}, {10, 1}, {20, 1}}), true},
        {"40 bytes, three 00 only: text", WithBytes(40, {{1, 0}, {10, 0}, {20, 0}}), false},
        {"40 bytes, two 07: text", WithBytes(40, {{1, 7}, {2, 7}}), false},
        {"40 bytes, three 08: text (08 is not counted below 100)",
         WithBytes(40, {{1, 8}, {2, 8}, {3, 8}}), false},
        {"99 bytes, three 05: binary", WithBytes(99, {{0, 5}, {50, 5}, {98, 5}}), true},
        {"empty: text", "", false},
        {"100 bytes, 11 zero bytes: binary", QByteArray(11, '\0') + QByteArray(89, 'x'), true},
        {"100 bytes, 10 zero bytes: text", QByteArray(10, '\0') + QByteArray(90, 'x'), false},
        {"100 bytes, 11 bytes 1F: binary", QByteArray(11, '\x1F') + QByteArray(89, 'x'), true},
        {"100 bytes, 11 bytes 0B: binary", QByteArray(11, '\x0B') + QByteArray(89, 'x'), true},
        {"100 bytes of TAB, LF and CR: text", Repeat("\t\n\r\n", 25), false},
        {"controls only after the first 100 bytes: text",
         QByteArray(100, 'x') + QByteArray(50, '\x01'), false},
    };
    for (const TBinaryCase& c : cases)
        EXPECT_EQ(IsBinary(c.bytes), c.binary) << c.name;
}

class FileKindFileTest : public TIsolatedTest
{
};

TEST_F(FileKindFileTest, FileFormsReadTheFile)
{
    // 01, 02 and 03 at offsets 1 to 3 of 40 bytes are three control bytes, so the file form must
    // agree with IsBinary.
    EXPECT_TRUE(IsBinaryFile(WriteFile("b.bin", WithBytes(40, {{1, 1}, {2, 2}, {3, 3}}))));
    EXPECT_FALSE(IsBinaryFile(WriteFile("t.txt", "text\n")));
    // A file that cannot be opened counts as not binary, as having no BOM and as not UTF-16.
    EXPECT_FALSE(IsBinaryFile(TestFolder() + "/missing"));

    EXPECT_TRUE(FileStartsWithUTF8BOM(WriteFile("bom.txt", "\xEF\xBB\xBFx")));
    // The three BOM bytes alone are enough; two of them are not.
    EXPECT_TRUE(FileStartsWithUTF8BOM(WriteFile("bom3.txt", "\xEF\xBB\xBF")));
    EXPECT_FALSE(FileStartsWithUTF8BOM(WriteFile("half.txt", "\xEF\xBB")));
    EXPECT_FALSE(FileStartsWithUTF8BOM(TestFolder() + "/missing"));

    TUTF16Order order = TUTF16Order::None;
    EXPECT_TRUE(
        IsUTF16TextFile(WriteFile("be.txt", EncodeAs(EnglishSample(), "UTF-16BE")), &order));
    EXPECT_EQ(order, TUTF16Order::BigEndian);
    // The order is written even when the answer is no, so a missing file resets it to None.
    EXPECT_FALSE(IsUTF16TextFile(TestFolder() + "/missing", &order));
    EXPECT_EQ(order, TUTF16Order::None);
}

struct TUTF16Case {
    const char* name;
    QByteArray bytes;
    TUTF16Order order;
};

TEST(FileKindTest, UTF16TestAnswersYesForUTF16TextInEitherOrder)
{
    const struct {
        const char* name;
        // text binds to the reference each sample function returns, so the address comparison
        // inside the loop needs ChineseSample to return the same object on every call.
        const QString& text;
    } texts[] = {
        {"English", EnglishSample()}, {"Russian", RussianSample()}, {"Chinese", ChineseSample()}};
    for (const auto& t : texts) {
        for (const bool big : {false, true}) {
            const QByteArray units = EncodeAs(t.text, big ? "UTF-16BE" : "UTF-16LE");
            const QByteArray bom = big ? "\xFE\xFF" : "\xFF\xFE";
            const TUTF16Order order = big ? TUTF16Order::BigEndian : TUTF16Order::LittleEndian;
            for (const bool withBom : {true, false}) {
                const QByteArray file = withBom ? bom + units : units;
                // The guess sees at most the first 1024 bytes and gets the whole file size as a
                // separate argument.
                const TUTF16Guess guess = GuessUTF16(file.left(1024), file.size());
                EXPECT_EQ(guess.order, order)
                    << t.name << (big ? " BE" : " LE") << (withBom ? " with BOM" : " without BOM");
                EXPECT_EQ(guess.bom, withBom) << t.name;
                // Chinese without a BOM is the only combination expected to give a weak guess;
                // every other one must be strong.
                const bool chineseWithoutBom = &t.text == &ChineseSample() && !withBom;
                EXPECT_EQ(guess.strong, !chineseWithoutBom) << t.name;
            }
        }
    }
    // A long file: only the first 1024 bytes are looked at, and a cut surrogate pair is fine.
    const QByteArray emoji =
        EncodeAs(EnglishSample().repeated(10).insert(511, QString::fromUtf8("😀")), "UTF-16LE");
    EXPECT_EQ(GuessUTF16(emoji.left(1024), emoji.size()).order, TUTF16Order::LittleEndian);
}

TEST(FileKindTest, UTF16TestAnswersNoForOtherFiles)
{
    // Real files serve as negatives: a source file of the project and the built program, each read
    // to its first 1024 bytes.
    QFile source(QStringLiteral(TESSARY_SOURCE_DIR "/src/documents/uCharset.cpp"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile program(QStringLiteral(TESSARY_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    // The fixed seed makes the random noise the same on every run.
    std::mt19937 random(7);
    QByteArray noise(1024, '\0');
    for (char& c : noise)
        c = char(random());
    // Valid UTF-16 LE plus one byte, so the full size is odd.
    const QByteArray oddUTF16 = EncodeAs(EnglishSample(), "UTF-16LE") + "x";
    const TUTF16Case cases[] = {
        {"ASCII source code", source.read(1024), TUTF16Order::None},
        {"UTF-8 Russian", RussianSample().toUtf8(), TUTF16Order::None},
        {"UTF-8 Chinese", ChineseSample().toUtf8(), TUTF16Order::None},
        {"windows-1251 Russian", EncodeAs(RussianSample(), "windows-1251"), TUTF16Order::None},
        {"KOI8-R Russian", EncodeAs(RussianSample(), "KOI8-R"), TUTF16Order::None},
        {"GBK Chinese", EncodeAs(ChineseSample(), "GBK"), TUTF16Order::None},
        {"random bytes", noise, TUTF16Order::None},
        {"an executable", program.read(1024), TUTF16Order::None},
        {"zero bytes", QByteArray(200, '\0'), TUTF16Order::None},
        {"UTF-16 text of an odd length", oddUTF16, TUTF16Order::None},
        {"40 bytes with three 00", WithBytes(40, {{1, 0}, {10, 0}, {20, 0}}), TUTF16Order::None},
        {"little-endian 16-bit numbers", QByteArray("\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0", 12),
         TUTF16Order::None},
    };
    // Both the order guess and IsUTF16Text must say no, including for small little-endian numbers
    // whose zero high bytes look like UTF-16 LE units.
    for (const TUTF16Case& c : cases) {
        EXPECT_EQ(GuessUTF16(c.bytes.left(1024), c.bytes.size()).order, c.order) << c.name;
        EXPECT_FALSE(IsUTF16Text(c.bytes.left(1024), c.bytes.size())) << c.name;
    }
}

TEST(FileKindTest, DetectFileEncodingTakesBomlessUTF16)
{
    const QByteArray be = EncodeAs(RussianSample(), "UTF-16BE");
    const TDetectedEncoding found = DetectFileEncoding(be, be.size());
    EXPECT_EQ(found.encoding, teUTF16BE);
    EXPECT_FALSE(found.bom);
    const QByteArray utf8 = "\xEF\xBB\xBFtext";
    EXPECT_EQ(DetectFileEncoding(utf8, utf8.size()).encoding, teUTF8);
    EXPECT_TRUE(DetectFileEncoding(utf8, utf8.size()).bom);
    // The third argument false stands for a system that is not UTF-8, so plain ASCII comes out as
    // 8-bit.
    EXPECT_EQ(DetectFileEncoding("plain", 5, false).encoding, teAnsi);
    // CJK text without a byte order mark is UTF-16 only on weak evidence: it opens as text, but
    // loads as 8-bit, which loses nothing.
    const QByteArray chinese = EncodeAs(ChineseSample(), "UTF-16LE");
    EXPECT_TRUE(IsUTF16Text(chinese.left(1024), chinese.size()));
    EXPECT_EQ(DetectFileEncoding(chinese, chinese.size(), false).encoding, teAnsi);
}

// Where the system is UTF-8, a file whose examined bytes are well-formed UTF-8 is UTF-8 (without
// a byte order mark); elsewhere it takes four multi-byte sequences.
TEST(FileKindTest, ValidUTF8IsUTF8WhereTheSystemIsUTF8)
{
    const QByteArray e3 = "a\xC3\xA9 b\xC3\xA9 c\xC3\xA9 d";
    // The window ends after C3, the first byte of the sequence. On a UTF-8 system a sequence cut
    // by the window is not held against the file, unlike the same cut at the real end of the file.
    const QByteArray cutByWindow = QByteArray(cDetectWindow - 1, 'a') + "\xC3\xA9 rest";
    // The bad E9 sits just past the examined bytes, so only the head decides.
    const QByteArray badAfterWindow = QByteArray(cDetectWindow, 'a') + "\xE9";
    const struct {
        const char* name;
        QByteArray bytes;
        TTextEncoding utf8System;
        TTextEncoding otherSystem;
    } cases[] = {
        {"one copyright sign", "# \xC2\xA9 2024 Tessary\nprint('hi')\n", teUTF8, teAnsi},
        {"three sequences", e3, teUTF8, teAnsi},
        {"four sequences and a byte more", Repeat("\xC3\xA9", 4) + "x", teUTF8, teUTF8},
        {"pure ASCII", "plain text\r\n", teUTF8, teAnsi},
        {"a single byte", "a", teUTF8, teAnsi},
        {"empty", "", teUTF8, teAnsi},
        {"Windows-1252 cafe", "caf\xE9\n", teAnsi, teAnsi},
        {"a sequence cut off by the end of the file", "abc\xC3", teAnsi, teAnsi},
        {"an overlong form", "a\xC0\xAF", teAnsi, teAnsi},
        {"a surrogate", "a\xED\xA0\x80", teAnsi, teAnsi},
        {"a sequence cut off by the end of the examined bytes", cutByWindow, teUTF8, teAnsi},
        {"a bad byte after the examined bytes", badAfterWindow, teUTF8, teAnsi},
        {"UTF-16 without a byte order mark", EncodeAs(EnglishSample(), "UTF-16LE"), teUTF16LE,
         teUTF16LE},
    };
    for (const auto& c : cases) {
        // Only the first cDetectWindow bytes are handed over, with the full size passed
        // separately, so a cut at the window can be told apart from the end of the file.
        const QByteArrayView head =
            QByteArrayView(c.bytes).first(qMin(c.bytes.size(), cDetectWindow));
        const TDetectedEncoding onUtf8 = DetectFileEncoding(head, c.bytes.size(), true);
        EXPECT_EQ(onUtf8.encoding, c.utf8System) << c.name;
        // None of these cases reports a BOM.
        EXPECT_FALSE(onUtf8.bom) << c.name;
        EXPECT_EQ(DetectFileEncoding(head, c.bytes.size(), false).encoding, c.otherSystem)
            << c.name;
    }
}

TEST(FileKindTest, TheLocaleDecidesUnlessTheWorkingCodePageIsForced)
{
    {
        // TLocaleCodeset makes LocaleIsUTF8 true or false for its lifetime, and Ok tells whether
        // that took effect.
        TLocaleCodeset utf8(true);
        ASSERT_TRUE(utf8.Ok());
        EXPECT_TRUE(LocaleIsUTF8());
        EXPECT_TRUE(ValidUtf8OpensAsUtf8());
        EXPECT_EQ(DetectFileEncoding("plain", 5).encoding, teUTF8);
        // Forcing the working code pages overrides the UTF-8 locale, so even plain ASCII then
        // opens as 8-bit.
        TCodePages forced(1252, 850);
        EXPECT_FALSE(ValidUtf8OpensAsUtf8());
        EXPECT_EQ(DetectFileEncoding("plain", 5).encoding, teAnsi);
    }
    TLocaleCodeset ascii(false);
    ASSERT_TRUE(ascii.Ok());
    EXPECT_FALSE(LocaleIsUTF8());
    EXPECT_FALSE(ValidUtf8OpensAsUtf8());
    EXPECT_EQ(DetectFileEncoding("\xC2\xA9", 2).encoding, teAnsi);
}

TEST(LineBreakTest, StyleIsDetectedFromTheBreaksPresent)
{
    const struct {
        QByteArray text;
        TLineBreakStyle style;
    } cases[] = {
        {"", lbUnix},      {"no break", lbUnix}, {"a\nb\n", lbUnix}, {"a\r\nb\r\n", lbDos},
        {"a\rb\r", lbMac}, {"a\r\nb\nc", lbDos}, {"a\n\rb", lbDos},  {"a\rb\nc", lbDos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectLineBreakStyle(c.text), c.style) << c.text.toStdString();

    TLineBreakScanner split; // a CR LF pair split between two pieces
    split.Feed("a\r");
    split.Feed("\nb");
    EXPECT_EQ(split.Style(), lbDos);
}

TEST(LineBreakTest, ConvertFollowsTheThreeKinds)
{
    const QByteArray mixed = "a\r\nb\nc\rd\n\re";
    const struct {
        QByteArray text;
        int kind;
        QByteArray expected;
    } cases[] = {
        {mixed, 1, "a\r\nb\r\nc\r\nd\r\ne"},
        {mixed, 2, "a\nb\nc\nd\ne"},
        {mixed, 3, "a\rb\nc\rd\n\re"},
        {"\r\r\n\n\r\n", 2, "\n\n\n\n"},
        {"\r\r\n\n\r\n", 1, "\r\n\r\n\r\n\r\n"},
        {"x\n", 1, "x\r\n"},
        {"x\r", 2, "x\n"},
        {"\xC3\xA9\n\xD0\xB6\r", 1, "\xC3\xA9\r\n\xD0\xB6\r\n"},
        {"no breaks", 1, "no breaks"},
        {mixed, 0, mixed},
        {"", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertLineBreaks(c.text, c.kind), c.expected)
            << c.text.toStdString() << " kind " << c.kind;
}

// The line-break command counts breaks as the editor shows them: LF CR is two.
TEST(LineBreakTest, ConvertToAStyleMakesEveryBreakOneOfIt)
{
    const QByteArray mixed = "a\r\nb\nc\rd\n\re";
    const struct {
        QByteArray text;
        TLineBreakStyle style;
        QByteArray expected;
    } cases[] = {
        {mixed, lbDos, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {mixed, lbUnix, "a\nb\nc\nd\n\ne"},
        {mixed, lbMac, "a\rb\rc\rd\r\re"},
        {"last\n", lbDos, "last\r\n"},
        {"\r\n\r\n", lbUnix, "\n\n"},
        {"\xC3\xA9\r", lbDos, "\xC3\xA9\r\n"},
        {"no breaks", lbMac, "no breaks"},
        {"", lbDos, ""},
    };
    for (const auto& c : cases) {
        const std::string name = c.text.toStdString() + " to " + std::to_string(int(c.style));
        EXPECT_EQ(ConvertLineBreaksTo(c.text, c.style), c.expected) << name;
        EXPECT_EQ(HasLineBreaksOtherThan(c.text, c.style), c.text != c.expected) << name;
        EXPECT_FALSE(HasLineBreaksOtherThan(c.expected, c.style)) << name;
    }
}

TEST(CharsetCaptionTest, CaptionsInMenuOrder)
{
    // Indices follow the menu order, with 10 as UTF-16 and 11 and 12 the first code-page captions;
    // CharsetIndexEnd and negative indices give an empty caption.
    EXPECT_EQ(CharsetCaption(0), "Windows");
    EXPECT_EQ(CharsetCaption(3), "ISO-8859-2 (Latin 2)");
    EXPECT_EQ(CharsetCaption(4), "ISO-8859-5 (Unix Cyr)");
    EXPECT_EQ(CharsetCaption(6), "Mac Central European");
    EXPECT_EQ(CharsetCaption(10), "UTF-16");
    EXPECT_EQ(CharsetCaption(11), "Windows-1250");
    EXPECT_EQ(CharsetCaption(12), "Windows-1251");
    EXPECT_TRUE(CharsetCaption(CharsetIndexEnd()).isEmpty());
    EXPECT_TRUE(CharsetCaption(-1).isEmpty());
    EXPECT_EQ(LineBreakStyleCaption(lbMac), "Mac");
}

} // namespace

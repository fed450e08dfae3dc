// The More charsets: their fixed numbers, known bytes read and written, every byte sequence
// coming back unchanged, and the private lead byte that may not be written where it would join
// the next character.

#include "documents/uCharsetCodec.h"
#include "documents/uCharsetIndex.h"
#include "documents/uCharsetMultiByte.h"
#include "documents/uCharsetStream.h"

#include "CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <random>

namespace
{

int MoreCharsetByCaption(const char* caption)
{
    for (int charset = cCharsetMoreFirst; charset < CharsetIndexEnd(); ++charset)
        if (CharsetCaption(charset) == QLatin1String(caption))
            return charset;
    return -1;
}

QByteArray AllBytesAndNoise()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    std::mt19937 random(11);
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(random() & 0xFF));
    return bytes + "\x81"; // a lead byte in most multi-byte charsets, cut off by the end
}

} // namespace

// Scripts and the history name charsets by number: these must never move.
TEST(MoreCharsetTest, NumbersAreFixed)
{
    const struct {
        int charset;
        const char* caption;
    } cases[] = {
        {11, "Windows-1250"}, {12, "Windows-1251"}, {19, "Windows-1258"}, {21, "ISO-8859-1"},
        {33, "KOI8-U"},       {34, "IBM 437"},      {37, "IBM 850"},      {47, "IBM 866"},
        {49, "Mac Roman"},    {51, "Shift_JIS"},    {54, "GB18030"},      {57, "EUC-KR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharsetCaption(c.charset), QLatin1String(c.caption)) << c.charset;
    EXPECT_EQ(CharsetIndexEnd(), 58);
    EXPECT_EQ(MoreCharset(10), nullptr);
    EXPECT_EQ(MoreCharset(CharsetIndexEnd()), nullptr);
    EXPECT_TRUE(IsCharsetAvailable(0));
    EXPECT_FALSE(IsCharsetAvailable(CharsetIndexEnd()));
    EXPECT_TRUE(AvailableMoreCharsets().contains(12));
}

// Bytes worked out by hand from the code pages' charts.
TEST(MoreCharsetTest, ReadsAndWritesKnownBytes)
{
    const struct {
        const char* caption;
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"Windows-1250", "\xB9\x9A", "ąš"},
        {"ISO-8859-7", "\xE1\xE2\xE3", "αβγ"},
        {"KOI8-U", "\xB7\xD6\xC1\xCB", "Їжак"},
        {"IBM 866", "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
        {"IBM 437", "caf\x82", "café"},
        {"Shift_JIS", "\x93\xFA\x96\x7B", "日本"},
        {"EUC-JP", "\xC6\xFC\xCB\xDC", "日本"},
        {"GBK", "\xD6\xD0\xCE\xC4", "中文"},
        {"GB18030", "\xD6\xD0\x94\x39\xFC\x36", "中😀"},
        {"Big5", "\xA4\xA4\xA4\xE5", "中文"},
        {"EUC-KR", "\xC7\xD1\xB1\xB9", "한국"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const int charset = MoreCharsetByCaption(c.caption);
        ASSERT_TRUE(IsCharsetAvailable(charset));
        const TDecodedText decoded = DecodeText(c.bytes + "\r\n", teAnsi, charset);
        EXPECT_EQ(QString::fromUtf8(decoded.text), QString::fromUtf8(c.text) + "\r\n");
        EXPECT_TRUE(decoded.lossless);
        EXPECT_EQ(EncodeText(QByteArray(c.text) + "\r\n", teAnsi, charset).bytes, c.bytes + "\r\n");
    }
}

// Every byte value, lone and broken lead bytes and a sequence cut off by the end read as text
// that writes back the same bytes, also when the bytes come in small pieces.
TEST(MoreCharsetTest, AnyBytesComeBackUnchanged)
{
    const QByteArray bytes = AllBytesAndNoise();
    const QList<int> charsets = AvailableMoreCharsets();
    ASSERT_GE(charsets.size(), 40);
    for (const int charset : charsets) {
        SCOPED_TRACE(CharsetCaption(charset).toStdString());
        const TDecodedText decoded = DecodeText(bytes, teAnsi, charset);
        EXPECT_TRUE(decoded.lossless);
        EXPECT_EQ(EncodeText(decoded.text, teAnsi, charset).bytes, bytes);
        EXPECT_EQ(FirstUnrepresentable(decoded.text, teAnsi, charset), -1);
        EXPECT_EQ(EncodedLength(decoded.text, teAnsi, charset), bytes.size());

        TTextDecoder pieces(teAnsi, charset);
        QByteArray text;
        for (qsizetype at = 0, step = 1; at < bytes.size(); at += step, step = step % 5 + 1)
            pieces.Feed(QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)), text);
        pieces.Finish(text);
        EXPECT_EQ(text, decoded.text);
    }
}

// The private character of a byte is never a character some sequence of the charset reads as,
// so reading stays one to one; Big5 reads sequences as U+F7xx, where other charsets have room.
TEST(MoreCharsetTest, PrivateCharactersDifferFromTheCharsetsOwn)
{
    for (const char* caption :
         {"Shift_JIS", "EUC-JP", "GBK", "GB18030", "Big5", "Big5-HKSCS", "EUC-KR"}) {
        SCOPED_TRACE(caption);
        const TMultiByteCharset* cs = MultiByteCharsetTable(MoreCharsetByCaption(caption));
        ASSERT_NE(cs, nullptr);
        for (int lead = 0x80; lead < 0x100; ++lead) {
            const unsigned char alone[1] = {static_cast<unsigned char>(lead)};
            char32_t c = 0;
            ASSERT_EQ(cs->Decode(alone, 1, true, c), 1);
            if (cs->PrivateByte(c) >= 0) {
                char written[4];
                ASSERT_EQ(cs->Encode(c, written), 1);
                EXPECT_EQ(static_cast<unsigned char>(written[0]), lead);
            }
            if (!cs->IsLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0; trail < 0x100; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                               static_cast<unsigned char>(trail)};
                if (cs->Decode(pair, 2, true, c) == 2) {
                    ASSERT_LT(cs->PrivateByte(c), 0) << lead << " " << trail;
                }
            }
        }
    }
}

// A lone Shift_JIS lead byte followed by "@" would read back as one character: the text cannot
// be written as it is, and the writer says where. A line break cannot join it and is fine.
TEST(MoreCharsetTest, APrivateLeadByteThatWouldJoinTheNextCharacterIsRefused)
{
    const int sjis = MoreCharsetByCaption("Shift_JIS");
    ASSERT_TRUE(IsCharsetAvailable(sjis));
    const QByteArray lead = DecodeText("\x81", teAnsi, sjis).text;
    ASSERT_EQ(QString::fromUtf8(lead).size(), 1);

    EXPECT_EQ(EncodeText("x" + lead + "\n@", teAnsi, sjis).bytes, "x\x81\n@");
    EXPECT_EQ(EncodeText("x" + lead, teAnsi, sjis).bytes, "x\x81");
    EXPECT_EQ(FirstUnrepresentable("x" + lead + "@", teAnsi, sjis), 1);
    EXPECT_FALSE(EncodeText("x" + lead + "@", teAnsi, sjis).Ok());

    // The same when the two characters come in separate pieces.
    TTextEncoder encoder(teAnsi, sjis);
    QByteArray out;
    EXPECT_TRUE(encoder.Feed("x" + lead, out));
    EXPECT_FALSE(encoder.Feed("@", out));
    EXPECT_EQ(encoder.UnrepresentableOffset(), 1);

    // A character the charset lacks is refused as in the 8-bit charsets.
    EXPECT_EQ(FirstUnrepresentable("ok \xD5\xA1", teAnsi, sjis), 3) << "Armenian";
}

/*
 * Checks the conversion between file bytes and the editor's UTF-8 text. It covers DecodeText and
 * EncodeText on whole buffers, the TTextDecoder and TTextEncoder pieces that must agree with them,
 * and LoadTextFile and WriteText on files and devices. Decoding reports a BOM flag, a lossless
 * flag with the byte offset of the first fault, and the line-break style. Encoding reports the
 * UTF-8 offset of the first character the target cannot hold, and then gives no bytes. Most cases
 * end by writing the decoded text back and comparing it with the original bytes.
 */
#include "documents/uCharsetStream.h"

#include "CharsetTestSupport.h"
#include "documents/uCharsetFile.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <random>

namespace
{

// One-, two-, three- and four-byte UTF-8 sequences, then a CR LF break and an LF break; the CR LF
// is why the UTF-16 decode of it reports lbDos.
const QByteArray cMixed = "a\xC3\xA9\xD0\xB6\xE4\xB8\xAD\xF0\x9F\x98\x80\r\nz\n";

TEST(TextDecoderTest, UTF8PassesThroughAndKeepsTheBomState)
{
    // A bare FF, the overlong pair C0 80 and the surrogate form ED A0 80 are not valid UTF-8, yet
    // UTF-8 decoding must keep every byte and still call the result lossless.
    const QByteArray invalid = "ok \xFF\xC0\x80 \xED\xA0\x80 end\r\n";
    for (const bool bom : {false, true}) {
        const QByteArray file = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + invalid;
        const TDecodedText decoded = DecodeText(file, teUTF8);
        EXPECT_EQ(decoded.text, invalid) << "invalid sequences pass unchanged";
        EXPECT_EQ(decoded.bom, bom);
        EXPECT_TRUE(decoded.lossless);
        // Handing the detected BOM flag back to the encoder must rebuild the exact file, with or
        // without the three BOM bytes.
        EXPECT_EQ(EncodeText(decoded.text, teUTF8, cCharsetUTF8, decoded.bom).bytes, file);
    }
}

TEST(TextDecoderTest, UTF16DecodesToUTF8AndBack)
{
    for (const TTextEncoding encoding : {teUTF16LE, teUTF16BE}) {
        const QByteArray units =
            EncodeAs(QString::fromUtf8(cMixed), encoding == teUTF16LE ? "UTF-16LE" : "UTF-16BE");
        // The BOM bytes match the byte order under test and are prepended only on the with-BOM
        // pass, so the decoded bom flag must follow withBom.
        const QByteArray bom = encoding == teUTF16LE ? "\xFF\xFE" : "\xFE\xFF";
        for (const bool withBom : {false, true}) {
            const QByteArray file = withBom ? bom + units : units;
            const TDecodedText decoded = DecodeText(file, encoding);
            EXPECT_EQ(decoded.text, cMixed);
            EXPECT_EQ(decoded.bom, withBom);
            EXPECT_TRUE(decoded.lossless);
            EXPECT_EQ(decoded.lineBreaks, lbDos);
            EXPECT_EQ(EncodeText(decoded.text, encoding, cCharsetUTF16, withBom).bytes, file);
        }
    }
}

TEST(TextDecoderTest, UTF16ThatCannotComeBackIsReported)
{
    // Each lossOffset is a byte offset into the whole file, BOM included. The two BOM bytes plus
    // the two of 'a' put the surrogate faults at 4, and the seventh and last byte of the odd file
    // sits at 6. Where two faults appear, only the first one, at 2, is reported.
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 lossOffset;
    } cases[] = {
        {"odd trailing byte",
         QByteArray("\xFF\xFE"
                    "a\0b\0c",
                    7),
         6},
        {"lone low surrogate",
         QByteArray("\xFF\xFE"
                    "a\0\x00\xDC"
                    "b\0",
                    8),
         4},
        {"high surrogate before a letter",
         QByteArray("\xFF\xFE"
                    "a\0\x00\xD8"
                    "b\0",
                    8),
         4},
        {"high surrogate at the end",
         QByteArray("\xFF\xFE"
                    "a\0\x00\xD8",
                    6),
         4},
        {"the first of two faults",
         QByteArray("\xFF\xFE\x00\xDC"
                    "a\0\x00\xDC",
                    8),
         2},
    };
    for (const auto& c : cases) {
        const TDecodedText decoded = DecodeText(c.bytes, teUTF16LE);
        EXPECT_FALSE(decoded.lossless) << c.name;
        EXPECT_EQ(decoded.lossOffset, c.lossOffset) << c.name;
        // Each fault appears in the text as U+FFFD, whose UTF-8 form is EF BF BD, instead of being
        // dropped.
        EXPECT_TRUE(decoded.text.contains("\xEF\xBF\xBD")) << c.name << ": the fault shows";
    }
}

TEST(TextEncoderTest, ReportsTheFirstCharacterTheTargetCannotHold)
{
    // Sets the working code pages to 1252 and 850 while this object lives, so charset 0 below is
    // read through 1252.
    const TCodePages pages(1252, 850);
    const struct {
        const char* name;
        QByteArray text;
        TTextEncoding encoding;
        int charset;
        // offset counts bytes of the UTF-8 text and is -1 when everything fits. In abc followed by
        // a Chinese character the fault starts at 3. A surrogate written as UTF-8 has no UTF-16
        // form, while a real emoji does.
        qint64 offset;
    } cases[] = {
        {"a Chinese character in 1252", "abc\xE4\xB8\xAD", teAnsi, 0, 3},
        {"the euro sign in 1252 is fine", "\xE2\x82\xAC", teAnsi, 0, -1},
        {"Cyrillic in Latin 2", "x\xD0\xB6", teAnsi, 3, 1},
        {"invalid UTF-8 in 1252", "ab\xFF", teAnsi, 0, 2},
        {"invalid UTF-8 in UTF-16", "ab\xC3", teUTF16LE, 10, 2},
        {"a surrogate code point in UTF-16", "\xED\xA0\x80", teUTF16BE, 10, 0},
        {"invalid UTF-8 in UTF-8 is kept", "ab\xFF", teUTF8, 9, -1},
        {"an emoji in UTF-16", "\xF0\x9F\x98\x80", teUTF16LE, 10, -1},
    };
    for (const auto& c : cases) {
        const TEncodedText encoded = EncodeText(c.text, c.encoding, c.charset);
        EXPECT_EQ(encoded.unrepresentableOffset, c.offset) << c.name;
        // FirstUnrepresentable must find the same offset without producing any bytes.
        EXPECT_EQ(FirstUnrepresentable(c.text, c.encoding, c.charset), c.offset) << c.name;
        if (c.offset >= 0) {
            // A failed encode yields no bytes at all, so no replacement character can reach the
            // output.
            EXPECT_TRUE(encoded.bytes.isEmpty()) << c.name << ": nothing substituted";
        }
    }
}

// Feeding in pieces of every size gives what one whole buffer gives.
TEST(TextDecoderTest, PiecesGiveTheSameResultAsTheWhole)
{
    // With 1251 as the working page, charset 0 reads the windows-1251 sample and charset 2 reads
    // the KOI8-R one.
    const TCodePages pages(1251, 866);
    const struct {
        TTextEncoding encoding;
        int charset;
        QByteArray file;
    } cases[] = {
        {teUTF8, 9, "\xEF\xBB\xBF" + cMixed},
        {teUTF16LE, 10, "\xFF\xFE" + EncodeAs(QString::fromUtf8(cMixed), "UTF-16LE")},
        {teUTF16BE, 10, EncodeAs(QString::fromUtf8(cMixed), "UTF-16BE")},
        {teAnsi, 0, EncodeAs(RussianSample(), "windows-1251")},
        {teAnsi, 2, EncodeAs(RussianSample(), "KOI8-R")},
    };
    std::mt19937 random(11);
    for (const auto& c : cases) {
        const TDecodedText whole = DecodeText(c.file, c.encoding, c.charset);
        // Piece sizes 1 to 5 cut the BOM, multi-byte UTF-8 sequences, UTF-16 code units and
        // surrogate pairs at every possible point, so the decoder must carry unfinished bytes from
        // one Feed to the next.
        for (int piece = 1; piece <= 5; ++piece) {
            TTextDecoder decoder(c.encoding, c.charset);
            QByteArray text;
            // qMin shortens the last piece to the bytes that remain.
            for (qsizetype at = 0; at < c.file.size(); at += piece)
                decoder.Feed(
                    QByteArrayView(c.file).sliced(at, qMin<qsizetype>(piece, c.file.size() - at)),
                    text);
            // Finish comes after the last Feed, so anything the decoder still holds reaches text
            // before the comparison.
            decoder.Finish(text);
            EXPECT_EQ(text, whole.text) << "piece " << piece;
            EXPECT_EQ(decoder.HadBom(), whole.bom);

            // The encoder gets the BOM flag from the whole-buffer decode and is fed the UTF-8 text
            // in the same piece size, which also splits UTF-8 sequences. Every Feed and the Finish
            // must succeed, and the joined bytes must equal the original file.
            TTextEncoder encoder(c.encoding, c.charset, whole.bom);
            QByteArray bytes;
            for (qsizetype at = 0; at < text.size(); at += piece)
                ASSERT_TRUE(encoder.Feed(
                    QByteArrayView(text).sliced(at, qMin<qsizetype>(piece, text.size() - at)),
                    bytes));
            ASSERT_TRUE(encoder.Finish(bytes));
            EXPECT_EQ(bytes, c.file) << "piece " << piece;
        }
    }
}

TEST(TextDecoderTest, MultiByteWorkingCodePageRoundTripsOrReports)
{
    // Using 936 for both working pages makes charset 0 a double-byte page, where one character can
    // span a lead byte and a trail byte.
    const TCodePages pages(936, 936);
    const QByteArray gbk = EncodeAs(ChineseSample(), "GBK");
    const TDecodedText decoded = DecodeText(gbk, teAnsi, 0);
    EXPECT_TRUE(decoded.lossless);
    EXPECT_EQ(decoded.text, ChineseSample().toUtf8());
    EXPECT_EQ(EncodeText(decoded.text, teAnsi, 0).bytes, gbk);

    // A lone lead byte follows valid text, so the loss is reported at that byte's offset, which
    // equals the size of the valid part.
    const TDecodedText cut = DecodeText(gbk + "\xD6", teAnsi, 0);
    EXPECT_FALSE(cut.lossless) << "a lead byte without its trail byte";
    EXPECT_EQ(cut.lossOffset, gbk.size());

    // A character the converter would drop (U+FEFF) is reported, never lost silently.
    const TEncodedText feff = EncodeText("0)\xEF\xBB\xBF", teAnsi, 0);
    if (feff.Ok()) {
        EXPECT_EQ(DecodeText(feff.bytes, teAnsi, 0).text, "0)\xEF\xBB\xBF");
    } else {
        EXPECT_EQ(feff.unrepresentableOffset, 2);
    }

    const QByteArray text = "ab\xE4\xB8\xAD\xF0\x9F\x98\x80";
    // ab takes 2 bytes and the Chinese character, which the page holds, takes 3, so the emoji
    // starts at 2 + 3 = 5.
    EXPECT_EQ(EncodeText(text, teAnsi, 0).unrepresentableOffset, 5) << "the emoji";
}

class LoadTextTest : public TIsolatedTest
{
};

TEST_F(LoadTextTest, LoadsAndWritesFilesByteForByte)
{
    const TCodePages pages(1252, 850);
    const QByteArray bomless = EncodeAs(EnglishSample(), "UTF-16LE");
    // UTF-16 without a byte order mark whose fault lies past the first 1024 bytes: it decodes
    // with a loss, so it is read as 8-bit text, which loses nothing.
    QByteArray faulty = EncodeAs(EnglishSample().repeated(8), "UTF-16BE");
    // The two bytes DC 00 at the even offset 1200 form a lone low surrogate in UTF-16 BE, after
    // the first 1024 bytes, so the fault lies past the part the UTF-16 guess examines.
    faulty.insert(1200, QByteArray("\xDC\x00", 2));
    // With a BOM the file stays UTF-16 LE, even though the lone low surrogate after 'a' makes the
    // decode lossy.
    const QByteArray bomFaulty = "\xFF\xFE" + QByteArray("a\0\x00\xDC", 4);
    const struct {
        const char* name;
        QByteArray file;
        TTextEncoding encoding;
        int charset;
        bool bom;
        bool lossless;
    } cases[] = {
        {"UTF-16 LE without BOM", bomless, teUTF16LE, 10, false, true},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + cMixed, teUTF8, 9, true, true},
        {"UTF-8 without BOM", cMixed + cMixed, teUTF8, 9, false, true},
        {"8-bit", "caf\xE9\n", teAnsi, 0, false, true},
        {"empty", "", teAnsi, 0, false, true},
        {"faulty UTF-16 without BOM", faulty, teAnsi, 0, false, true},
        {"faulty UTF-16 with BOM", bomFaulty, teUTF16LE, 10, true, false},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile("file.txt", c.file);
        TLoadedText loaded;
        QString error;
        ASSERT_TRUE(LoadTextFile(path, loaded, &error)) << c.name << error.toStdString();
        EXPECT_EQ(loaded.encoding, c.encoding) << c.name;
        EXPECT_EQ(loaded.charset, c.charset) << c.name;
        EXPECT_EQ(loaded.bom, c.bom) << c.name;
        EXPECT_EQ(loaded.lossless, c.lossless) << c.name;
        // A lossy load cannot give the file back, so it is not written.
        if (!c.lossless)
            continue;
        QByteArray written;
        QBuffer buffer(&written);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        // Writing the loaded text with the detected encoding, charset and BOM into a memory buffer
        // must reproduce the file byte for byte.
        ASSERT_TRUE(WriteText(buffer, loaded.text, loaded.encoding, loaded.charset, loaded.bom))
            << c.name;
        EXPECT_EQ(written, c.file) << c.name;
    }
    TLoadedText loaded;
    QString error;
    // A missing file makes the load fail and fills in the error text.
    EXPECT_FALSE(LoadTextFile(TestFolder() + "/missing", loaded, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LoadTextTest, WriteStopsAtACharacterTheCharsetCannotHold)
{
    const TCodePages pages(1252, 850);
    QByteArray written;
    QBuffer buffer(&written);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    qint64 offset = -1;
    // The Cyrillic zhe after ab has no 1252 form, so the write fails and reports offset 2, where
    // that character starts.
    EXPECT_FALSE(WriteText(buffer, "ab\xD0\xB6", teAnsi, 0, false, &offset));
    EXPECT_EQ(offset, 2);
    // What was written before the stop holds no question mark standing in for the character.
    EXPECT_FALSE(written.contains('?'));
}

} // namespace

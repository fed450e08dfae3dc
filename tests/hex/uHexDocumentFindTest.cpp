/*
 * Tests THexDocument::Find and FindBytes. Each table row builds a document, sets a translation and
 * searches with a case flag and a first/last offset range. Find returns the leftmost start at or
 * after first whose match ends on or before last, or -1. Further tests cover the translate flag
 * being off and matches that cross 1 MB read blocks or piece seams left by edits.
 */
#include "HexDocumentTestSupport.h"

namespace
{

using enum TTranslationType;

class THexDocumentFindTest : public THexDocumentTestBase
{
};

// One table case: the search text, the first and last offsets bounding the search, and the
// expected start, or -1 for no match.
struct TFindRow {
    const char* name;
    QByteArray document;
    TTranslationType translation;
    const char16_t* text;
    bool ignoreCase;
    qint64 last;
    qint64 first;
    qint64 found;
};

} // namespace

TEST_F(THexDocumentFindTest, FindsTheLeftmostMatchInTheRange)
{
    // 1 << 30 is 1073741824.
    const qint64 end = 1 << 30; // beyond any document: clamped to its last byte
    // In the "aab" row, the start at 0 fails at byte 2, and the search restarts at 1 and finds it.
    // In the last-offset rows, "abc" at 2 ends on 4, so last 4 finds it and last 3 does not.
    const TFindRow rows[] = {
        {"aab in aaab: restarts one byte after a failed start", "aaab", ttAnsi, u"aab", false, end,
         0, 1},
        {"ABC finds abc ignoring case", "xxabc", ttAnsi, u"ABC", true, end, 0, 2},
        {"ABC misses abc with case", "xxabc", ttAnsi, u"ABC", false, end, 0, -1},
        {"ignoring case folds accented letters", "caf\xE9", ttAnsi, u"CAFÉ", true, end, 0, 0},
        {"empty text", "abc", ttAnsi, u"", false, end, 0, -1},
        {"fewer bytes in the range than the text", "abcabc", ttAnsi, u"abc", false, 3, 2, -1},
        {"a match ending on last counts", "xxabc", ttAnsi, u"abc", false, 4, 0, 2},
        {"a match ending after last does not", "xxabc", ttAnsi, u"abc", false, 3, 0, -1},
        {"first skips earlier matches", "abcabc", ttAnsi, u"abc", false, end, 1, 3},
        {"text longer than the document", "ab", ttAnsi, u"abc", false, end, 0, -1},
        {"a text the code page cannot hold", "a?b", ttAnsi, u"aжb", false, end, 0, -1},
        {"EBCDIC A is C1", "xx\xC1", ttEBCDIC, u"A", false, end, 0, 2},
        {"EBCDIC b ignoring case finds B, not S", "\xE2\xC2", ttEBCDIC, u"b", true, end, 0, 1},
        {"EBCDIC [ has no byte: no match at NUL", QByteArray("a\0b", 3), ttEBCDIC, u"[", false, end,
         0, -1},
        {"DOS e acute is 82", "x\x82", ttDos8, u"é", false, end, 0, 1},
        {"Mac A umlaut is 80", "x\x80", ttMac, u"Ä", false, end, 0, 1},
    };
    for (const TFindRow& row : rows) {
        THexDocument doc;
        if (!row.document.isEmpty()) {
            ASSERT_TRUE(doc.InsertBuffer(row.document.constData(), row.document.size(), 0));
        }
        doc.SetTranslation(row.translation);
        // The second argument is true, so the text goes through the row's translation.
        EXPECT_EQ(doc.Find(QString::fromUtf16(row.text), true, row.ignoreCase, row.last, row.first),
                  row.found)
            << row.name;
    }
}

TEST_F(THexDocumentFindTest, WithoutTranslateTheTextIsItsAnsiBytes)
{
    THexDocument doc;
    ASSERT_TRUE(doc.InsertBuffer("\xC1"
                                 "AB",
                                 3, 0));
    doc.SetTranslation(ttEBCDIC);
    // With translation off, "AB" is matched as its ANSI bytes at 1. With it on, "A" becomes C1 and
    // matches at 0. FindBytes compares raw bytes.
    EXPECT_EQ(doc.Find("AB", false, false, 2, 0), 1);
    EXPECT_EQ(doc.Find("A", true, false, 2, 0), 0);
    EXPECT_EQ(doc.FindBytes("\xC1", false, 2, 0), 0);
}

TEST_F(THexDocumentFindTest, MatchesAcrossReadBlocksAndPieces)
{
    // Blocks of 1 MB overlap by the text's length less one: put matches on the seams.
    const qint64 mb = qint64(1) << 20;
    QByteArray bytes(3 * mb, 'x');
    THexDocument doc;
    Load(doc, bytes);
    const QByteArray needle = "NEEDLE";
    // The first NEEDLE spans 1048573 to 1048578, across the 1 MB boundary. The second spans
    // 2097146 to 2097151 and ends just before 2 MB.
    for (const qint64 at : {mb - 3, 2 * mb - 5 - 1}) {
        for (int i = 0; i < needle.size(); ++i)
            ASSERT_TRUE(doc.ChangeByte('x', needle[i], at + i));
    }
    EXPECT_EQ(doc.Find("needle", true, true, doc.DataSize(), 0), mb - 3);
    // A first of mb - 2 skips the earlier match.
    EXPECT_EQ(doc.Find("NEEDLE", true, false, doc.DataSize(), mb - 2), 2 * mb - 6);
    // Overlapping restart: a text that starts inside an earlier partial match.
    ASSERT_TRUE(doc.InsertBuffer("NENEEDLE", 8, 10));
    EXPECT_EQ(doc.Find("NEEDLE", true, false, doc.DataSize(), 0), 12);
    // Starting at 13 skips 12 and finds 1048581. The shifted second match would end at 2097159,
    // past last, so it is not returned.
    EXPECT_EQ(doc.Find("NEEDLE", true, false, 2 * mb, 13), mb - 3 + 8);
}

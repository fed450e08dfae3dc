// The RTF reader and writer: what a document turns into, the limits on bad input, the HTML and
// plain-text forms of an imported letter, and the header texts' round trip.

#include "printing/uRichText.h"
#include "support/TestSupport.h"

#include <QFile>

namespace
{
// A failed read is recorded together with the reader's error, but the document is still returned,
// empty or partly filled.
TRichDocument Read(const QByteArray& rtf)
{
    TRichDocument document;
    QString error;
    EXPECT_TRUE(ReadRtf(rtf, document, &error)) << error;
    return document;
}

// Reads from the test data's printing folder; a file that cannot be opened is reported and yields
// empty bytes.
QByteArray Fixture(const QString& name)
{
    QFile file(FixturePath(QStringLiteral("printing/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
} // namespace

TEST(RtfReaderTest, ReadsTheTextOfEachConstruct)
{
    struct Case {
        const char* Name;
        const char* Rtf;
        const char* Text; // UTF-8, paragraphs ended by \n
    } cases[] = {
        {"control symbols", R"({\rtf1 a\{b\}c\\d\par})", "a{b}c\\d\n"},
        {"\\'hh in the document's code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\par})",
         "\xD0\x9F\xD1\x80\n"},
        {"\\'hh in the font's charset", R"({\rtf1{\fonttbl{\f0\fcharset238 X;}}\f0 \'9a\par})",
         "\xC5\xA1\n"},
        {"\\u skips its fallback", R"({\rtf1\uc1 \u1055?\u-3856?x\par})",
         "\xD0\x9F\xEF\x83\xB0x\n"},
        {"\\uc2 skips two", R"({\rtf1\uc2 \u1055\'3f\'3fy\par})", "\xD0\x9Fy\n"},
        {"pictures, info and \\* groups are skipped",
         R"({\rtf1{\info{\title T}}{\*\unknown z}{\pict 0102}a\par})", "a\n"},
        {"\\bin data is skipped", "{\\rtf1 a\\bin3 }{}b\\par}", "ab\n"},
        {"a table is a row of cells", R"({\rtf1\trowd\intbl A\cell B\par C\cell\row after\par})",
         "A\tB C\nafter\n"},
        {"no final paragraph mark", R"({\rtf1 x\par y})", "x\ny\n"},
        {"a missing closing brace", R"({\rtf1 x\par)", "x\n"},
    };
    for (const Case& c : cases) {
        TRichDocument document;
        QString error;
        ASSERT_TRUE(ReadRtf(QByteArray(c.Rtf), document, &error)) << c.Name << ": " << error;
        EXPECT_EQ(RichTextToPlainText(document), QString::fromUtf8(c.Text)) << c.Name;
    }
}

TEST(RtfReaderTest, CharacterFormattingFollowsGroupsAndTables)
{
    const TRichDocument document =
        Read(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
             R"(\qc\f1\fs20 a{\b\i\cf1 b}\ul c\par})");
    ASSERT_EQ(document.Blocks.size(), 1);
    const TRichParagraph& p = document.Blocks[0].Paragraph;
    EXPECT_EQ(p.Alignment, TRichAlignment::raCenter);
    ASSERT_EQ(p.Runs.size(), 3);
    EXPECT_EQ(p.Runs[0].Text, "a");
    EXPECT_EQ(p.Runs[0].Font.Name, "Courier New");
    // \fs counts half points, so \fs20 is a 10-point font.
    EXPECT_EQ(p.Runs[0].Font.Size, 10);
    // A run without \cf has no colour (clNone), not black.
    EXPECT_EQ(p.Runs[0].Font.Color, clNone);
    EXPECT_TRUE(p.Runs[1].Font.Bold && p.Runs[1].Font.Italic);
    EXPECT_EQ(p.Runs[1].Font.Color, clRed);
    EXPECT_FALSE(p.Runs[2].Font.Bold); // the group's end undid it
    EXPECT_TRUE(p.Runs[2].Font.Underline);
}

TEST(RtfReaderTest, RefusesWhatIsNotRtfOrNestedTooDeep)
{
    TRichDocument document;
    QString error;
    EXPECT_FALSE(ReadRtf("plain text", document, &error));
    EXPECT_EQ(error, "The file is not an RTF document.");

    // The outer brace and cMaxRtfNesting + 5 more exceed the limit: the read fails, its error
    // names the limit and the document stays empty.
    const QByteArray deep = "{\\rtf1 " + QByteArray(cMaxRtfNesting + 5, '{') + "x";
    EXPECT_FALSE(ReadRtf(deep, document, &error));
    EXPECT_TRUE(error.contains(QString::number(cMaxRtfNesting))) << error;
    EXPECT_TRUE(document.Blocks.isEmpty());

    // The outer brace and cMaxRtfNesting - 2 more give cMaxRtfNesting - 1 levels, under the limit,
    // and all of them are closed.
    const QByteArray fine = "{\\rtf1 " + QByteArray(cMaxRtfNesting - 2, '{') + "x" +
                            QByteArray(cMaxRtfNesting - 2, '}') + "}";
    EXPECT_EQ(RichTextToPlainText(Read(fine)), "x\n");
}

TEST(RtfReaderTest, ALetterImportsAsReadableHtmlAndText)
{
    const TRichDocument document = Read(Fixture(QStringLiteral("letter.rtf")));
    const QString text = RichTextToPlainText(document);
    EXPECT_EQ(text, QString::fromUtf8("12 March 2026\nDear Ms Smith,\n\nthank you for the parcel. "
                                      "The price was 10\xE2\x82\xAC and the note said "
                                      "\xE2\x80\x9Cmerci\xE2\x80\x9D \xE2\x82\xAC.\n"
                                      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!\n"
                                      "Item\tPrice\nTea\t3 {EUR}\nYours sincerely\n"));
    // The second argument becomes the HTML title.
    const QString html = RichTextToHtml(document, QStringLiteral("letter.rtf"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>letter.rtf</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p style=\"text-align: right\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight: bold;\">Ms Smith</span>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<td><p style=\"text-align: left\"><span style=\"font-family: 'Times New "
                       "Roman'; font-size: 12pt;\">Tea</span></p>\n</td>")))
        << html;
    // The colour and the underline may come in either order within the style.
    EXPECT_TRUE(html.contains(QStringLiteral("color: #000080; text-decoration: underline")) ||
                html.contains(QStringLiteral("text-decoration: underline; color: #000080")));
    // Nothing of the letter's picture reaches the HTML.
    EXPECT_FALSE(html.contains(QStringLiteral("wmetafile")));
    EXPECT_FALSE(html.contains(QStringLiteral("Someone")));
}

TEST(RtfWriterTest, HeaderTextsRoundTripWithTheirFonts)
{
    // The first paragraph holds the characters RTF must escape ({, }, \), a tab, macros and
    // non-Latin letters in two fonts; the second is empty; the third has a colour outside any
    // named one.
    const QList<TRichParagraph> paragraphs{
        {{{QString::fromUtf8("Page $PAGENUM$ \xE2\x80\x94 {x}\\y\t\xD0\x96"),
           TFontSpec{QStringLiteral("Arial"), 10, true, false, true, false, clBlue, 1}},
          {QStringLiteral(" tail"), TFontSpec{QStringLiteral("Times New Roman"), 14, false, true,
                                              false, false, clBlack, 1}}},
         TRichAlignment::raCenter},
        {{}, TRichAlignment::raLeft},
        {{{QStringLiteral("last"), TFontSpec{QStringLiteral("Arial"), 8, false, false, false, false,
                                             RGBColor(1, 2, 3), 1}}},
         TRichAlignment::raRight},
    };
    const QByteArray rtf = WriteRtf(paragraphs);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The stored header text is read back as paragraphs; the Arial font is the one given for text
    // that has none of its own.
    const QList<TRichParagraph> back =
        ParagraphsOfStoredText(QString::fromLatin1(rtf), TFontSpec{QStringLiteral("Arial")});
    ASSERT_EQ(back.size(), paragraphs.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].Alignment, paragraphs[i].Alignment) << i;
        ASSERT_EQ(back[i].Runs.size(), paragraphs[i].Runs.size()) << i;
        for (qsizetype r = 0; r < back[i].Runs.size(); ++r) {
            EXPECT_EQ(back[i].Runs[r].Text, paragraphs[i].Runs[r].Text);
            TFontSpec expected = paragraphs[i].Runs[r].Font;
            // The character set is copied over, so only the other font fields are compared.
            expected.Charset = back[i].Runs[r].Font.Charset;
            EXPECT_EQ(back[i].Runs[r].Font, expected) << i << "/" << r;
        }
    }
    // A stored value from before rich text is plain text, one line a paragraph.
    const QList<TRichParagraph> plain =
        ParagraphsOfStoredText(QStringLiteral("a\r\nb"), TFontSpec{QStringLiteral("Arial")});
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[1].PlainText(), "b");
}

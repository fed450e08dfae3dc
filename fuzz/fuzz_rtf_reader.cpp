// Feeds arbitrary bytes to the RTF reader and to what an import makes of its document.
//
// - Reading ends on every input (deep nesting included: past the nesting limit it refuses), and a
//   refused input leaves an empty document.
// - A document read converts to HTML and to plain text; the plain text has one line per block.
// - The header texts' writer and reader agree: what the reader found, written back and read
//   again, gives the same paragraphs with the same text (control characters aside).

#include "printing/uRichText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    TRichDocument document;
    QString error;
    if (!ReadRtf(rtf, document, &error)) {
        if (error.isEmpty() || !document.Blocks.isEmpty())
            std::abort();
        return 0;
    }
    const QString text = RichTextToPlainText(document);
    if (text.count(u'\n') < document.Blocks.size())
        std::abort();
    (void)RichTextToHtml(document, QStringLiteral("t"));

    QList<TRichParagraph> paragraphs;
    for (const TRichBlock& block : document.Blocks)
        if (!block.IsRow())
            paragraphs.append(block.Paragraph);
    const QList<TRichParagraph> back =
        ParagraphsOfStoredText(QString::fromLatin1(WriteRtf(paragraphs)), TFontSpec{});
    // Paragraphs' texts survive, but for control characters other than the tab, which the
    // writer leaves out.
    const auto shown = [](QString text) {
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        return text;
    };
    if (back.size() != paragraphs.size())
        std::abort();
    for (qsizetype i = 0; i < back.size(); ++i)
        if (back[i].PlainText() != shown(paragraphs[i].PlainText()))
            std::abort();
    return 0;
}

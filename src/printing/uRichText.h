#pragma once

// Rich text as the RTF reader gives it and the header and footer texts keep it: paragraphs of
// runs with a font each, and table rows of cells. The reader is ours: it takes groups, control
// words, the font and colour tables, character formatting, paragraphs, \'hh bytes in the code
// page of the document or the font, \u with its fallback, tables as rows of cells, and skips
// pictures, objects and the other destinations it does not show. It refuses input nested deeper
// than cMaxRtfNesting groups and files larger than cMaxRtfBytes, with a message.

#include "platform/uFontSpec.h"

#include <QByteArray>
#include <QList>
#include <QString>

enum class TRichAlignment { raLeft, raCenter, raRight, raJustify };

struct TRichRun {
    QString Text;
    TFontSpec Font; // Color clNone: the automatic colour
    bool operator==(const TRichRun& other) const = default;
};

struct TRichParagraph {
    QList<TRichRun> Runs;
    TRichAlignment Alignment = TRichAlignment::raLeft;
    QString PlainText() const;
    bool operator==(const TRichParagraph& other) const = default;
};

// A paragraph, or a table row when Cells is not empty.
struct TRichBlock {
    TRichParagraph Paragraph;
    QList<QList<TRichParagraph>> Cells;
    bool IsRow() const { return !Cells.isEmpty(); }
};

struct TRichDocument {
    QList<TRichBlock> Blocks;
};

inline constexpr int cMaxRtfNesting = 1000;
inline constexpr qint64 cMaxRtfBytes = qint64(256) << 20;

// Reads an RTF document. False with a message in error when it is not RTF, too deep or too big.
// A paragraph mark at the very end adds no empty paragraph.
bool ReadRtf(const QByteArray& rtf, TRichDocument& document, QString* error);

// A complete HTML document of the rich text with the given title.
QString RichTextToHtml(const TRichDocument& document, const QString& title);
// The text alone: one line a paragraph, the cells of a row separated by tabs.
QString RichTextToPlainText(const TRichDocument& document);

// Appends text to RTF: a backslash and the braces as control symbols, a tab as \tab, other
// control characters left out, and every character beyond ASCII as \u with "?" as its fallback.
void AppendRtfText(QByteArray& out, QStringView text);

// The RTF of paragraphs, with their fonts, sizes, styles and colours: what the header and
// footer texts are stored as.
QByteArray WriteRtf(const QList<TRichParagraph>& paragraphs);
// The paragraphs of a stored header or footer text: RTF, or plain text (one paragraph a line,
// in defaultFont) for a value that is not RTF. An empty text has no paragraphs.
QList<TRichParagraph> ParagraphsOfStoredText(const QString& stored, const TFontSpec& defaultFont);

/*
 * Reads RTF bytes into a TRichDocument of paragraphs and table rows, and writes rich paragraphs
 * back out as HTML, plain text or RTF. TRtfReader walks the input once, pushing a copy of the
 * current group state on '{' and restoring it on '}', so formatting set inside a group ends with
 * it. Control words change that state or switch the destination; text bytes are buffered and
 * decoded in the current font's code page whenever a control word or group boundary ends them,
 * then merged into runs of the paragraph being built. Paragraphs go straight into the document, or
 * into cells and rows while \intbl is set. WriteRtf, RichTextToHtml, RichTextToPlainText and
 * ParagraphsOfStoredText only read or build TRich* values and share no state with the reader.
 */
#include "printing/uRichText.h"

#include "base/uProgramText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>

namespace
{
// The code page of an RTF character set (\fcharset); 0 for "the document's".
int CodePageOfCharset(int charset)
{
    // Any charset not listed here, including the -1 of a font entry that had no \fcharset, gives
    // 0, so CurrentCodePage falls back to the \ansicpg value.
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 0:
        return 1252;
    default:
        return 0;
    }
}

// dSkip drops everything until its group closes, and nested groups copy it from the parent's
// state, so they are skipped too; dFontTable and dColorTable feed the tables instead of the text.
enum class TDestination { dText, dSkip, dFontTable, dColorTable };

struct TGroupState {
    TDestination Destination = TDestination::dText;
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0;
    int SkipPerUnicode = 1;
    TRichAlignment Alignment = TRichAlignment::raLeft;
    bool InTable = false;
};

// Charset stays -1 until a \fcharset is read for this entry.
struct TFontEntry {
    QString Name;
    int Charset = -1;
};

// Destinations whose content is not shown.
bool IsSkippedDestination(QByteArrayView word)
{
    static const QSet<QByteArray> skipped{"pict",
                                          "object",
                                          "info",
                                          "stylesheet",
                                          "header",
                                          "headerl",
                                          "headerr",
                                          "headerf",
                                          "footer",
                                          "footerl",
                                          "footerr",
                                          "footerf",
                                          "footnote",
                                          "fldinst",
                                          "themedata",
                                          "datastore",
                                          "colorschememapping",
                                          "listtable",
                                          "listoverridetable",
                                          "rsidtbl",
                                          "generator",
                                          "xmlnstbl",
                                          "mmathPr",
                                          "pgdsctbl",
                                          "bkmkstart",
                                          "bkmkend",
                                          "xe",
                                          "tc",
                                          "template",
                                          "revtbl",
                                          "filetbl",
                                          "shpinst",
                                          "nonshppict",
                                          "latentstyles",
                                          "annotation",
                                          "atnid",
                                          "atnauthor",
                                          "comment",
                                          "keywords",
                                          "doccomm",
                                          "title",
                                          "subject",
                                          "author",
                                          "operator",
                                          "company",
                                          "buptim",
                                          "creatim",
                                          "revtim",
                                          "printim",
                                          "private",
                                          "userprops",
                                          "wgrffmtfilter",
                                          "docvar"};
    // The lookup is exact and case-sensitive on the word's bytes, so the view is copied into a
    // QByteArray to match the set's keys.
    return skipped.contains(QByteArray(word.data(), word.size()));
}

// Single use: built over one input and one document, which it holds by reference, so both must
// outlive it; Read is called once and fills the document in place.
class TRtfReader
{
public:
    TRtfReader(const QByteArray& rtf, TRichDocument& document)
        : m_in(rtf)
        , m_document(document)
    {
    }
    bool Read(QString* error);

private:
    void ControlWord(QByteArrayView word, bool hasNumber, int number);
    void ControlSymbol(char symbol);
    void TextByte(char byte);
    void AppendText(const QString& text);
    void FlushBytes();
    void EndParagraph();
    void EndCell();
    void EndRow();
    TFontSpec CurrentFont() const;
    int CurrentCodePage() const;

    const QByteArray& m_in;
    TRichDocument& m_document;
    QList<TGroupState> m_stack;
    TGroupState m_state;
    // Text bytes of the current destination that are not yet decoded; a single flush decodes them
    // with one code page.
    QByteArray m_pendingBytes;
    int m_skipFallback = 0;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, TFontEntry> m_fonts;
    int m_tableFont = 0; // the font being defined in the font table
    QString m_tableFontName;
    // Entry 0 comes from the ';' right after \colortbl and is clNone; CurrentFont only uses
    // entries from index 1.
    QList<TColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    // Set on '{' and cleared by the first text byte, control word or control symbol other than \*,
    // so only a group's opening word can pick a destination.
    bool m_groupStart = false; // the next control word is the first of its group
    bool m_ignorable = false;  // \* was seen
    TRichParagraph m_paragraph;
    QList<TRichParagraph> m_cell;
    QList<QList<TRichParagraph>> m_row;
};

// Fails only on oversized input, a missing {\rtf signature or nesting past cMaxRtfNesting;
// anything else is read leniently, and unbalanced or stray braces just end the reading.
bool TRtfReader::Read(QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // The message shows the limit in whole megabytes through >> 20: a limit of 8388608 bytes shows
    // as 8.
    if (m_in.size() > cMaxRtfBytes)
        return fail(QStringLiteral("The file is too large to be read as RTF (%1 MB at most).")
                        .arg(cMaxRtfBytes >> 20));
    // Leading blanks and line breaks are allowed before the signature; only the prefix {\rtf is
    // checked, not the version number after it.
    qsizetype i = 0;
    while (i < m_in.size() &&
           (m_in[i] == ' ' || m_in[i] == '\t' || m_in[i] == '\r' || m_in[i] == '\n'))
        ++i;
    if (!QByteArrayView(m_in).sliced(i).startsWith("{\\rtf"))
        return fail(QStringLiteral("The file is not an RTF document."));

    const qsizetype size = m_in.size();
    bool started = false;
    while (i < size) {
        const char c = m_in[i];
        if (c == '{') {
            // Bytes before the brace are decoded with the outer group's font, before the inner
            // group can change it.
            FlushBytes();
            if (m_stack.size() >= cMaxRtfNesting)
                return fail(QStringLiteral("The RTF document is nested more than %1 groups deep.")
                                .arg(cMaxRtfNesting));
            m_stack.append(m_state);
            m_groupStart = true;
            m_ignorable = false;
            m_skipFallback = 0;
            started = true;
            ++i;
        } else if (c == '}') {
            FlushBytes();
            // Stores a font name that the group closed before any ';', as in {\f0 Arial}.
            if (m_state.Destination == TDestination::dFontTable && !m_tableFontName.isEmpty()) {
                m_fonts[m_tableFont].Name = m_tableFontName.trimmed();
                m_tableFontName.clear();
            }
            if (m_stack.isEmpty())
                break;
            m_state = m_stack.takeLast();
            m_skipFallback = 0;
            ++i;
            if (m_stack.isEmpty() && started)
                break; // the document's group is closed: what follows is not part of it
        } else if (c == '\\') {
            ++i;
            if (i >= size)
                break;
            const char next = m_in[i];
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                const qsizetype start = i;
                // A control word has at most 32 letters; a longer run of letters continues as the
                // next word's text.
                while (i < size && i - start < 32 &&
                       ((m_in[i] >= 'a' && m_in[i] <= 'z') || (m_in[i] >= 'A' && m_in[i] <= 'Z')))
                    ++i;
                const QByteArrayView word = QByteArrayView(m_in).sliced(start, i - start);
                bool negative = false;
                bool hasNumber = false;
                qint64 value = 0;
                if (i < size && m_in[i] == '-') {
                    negative = true;
                    ++i;
                }
                const qsizetype digits = i;
                // At most 10 digits are read into a 64-bit value, so no overflow is possible
                // before the clamp to the int range; \fs99999999999 reads 9999999999, clamps to
                // INT_MAX and then to 3276 in ControlWord.
                while (i < size && m_in[i] >= '0' && m_in[i] <= '9' && i - digits < 10) {
                    value = value * 10 + (m_in[i] - '0');
                    ++i;
                }
                hasNumber = i > digits;
                // A single space after the word is its delimiter and is consumed; any further
                // spaces are text.
                if (i < size && m_in[i] == ' ')
                    ++i;
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                if (word == "bin" && hasNumber) {
                    FlushBytes();
                    // The byte count is clamped to what is left, so a negative or too large \bin
                    // count neither moves backwards nor runs past the end.
                    i += std::clamp<qint64>(value, 0, size - i); // binary data is never shown
                    continue;
                }
                if (word != "u")
                    FlushBytes();
                ControlWord(word, hasNumber, int(value));
            } else if (next == '\'') {
                // \'hh needs both hex digits inside the input; an invalid pair is consumed and
                // ignored, and a truncated one at the end stops the reading.
                if (i + 2 < size) {
                    const QByteArray hex = m_in.mid(i + 1, 2);
                    bool ok = false;
                    const int byte = hex.toInt(&ok, 16);
                    i += 3;
                    if (ok && hex.size() == 2)
                        TextByte(char(byte));
                } else {
                    i = size;
                }
            } else {
                FlushBytes();
                ControlSymbol(next);
                ++i;
            }
        } else {
            // Raw line breaks in the input are not text; paragraphs end only through \par and the
            // other break words or a backslash before a line break.
            if (c != '\r' && c != '\n')
                TextByte(c == '\t' ? '\t' : c);
            m_groupStart = false;
            ++i;
        }
    }
    // A paragraph left open is kept only if it has runs, so a final \par adds no empty paragraph;
    // open cell or row content becomes a last row.
    FlushBytes();
    if (!m_paragraph.Runs.isEmpty())
        EndParagraph();
    if (!m_cell.isEmpty() || !m_row.isEmpty())
        EndRow();
    return true;
}

void TRtfReader::ControlWord(QByteArrayView word, bool hasNumber, int number)
{
    // Captured before the flag is cleared, since any control word ends the group's start.
    const bool first = m_groupStart;
    m_groupStart = false;
    if (m_state.Destination == TDestination::dSkip)
        return;
    // At a group's start, \* or a known skipped word picks the destination; an unknown \*
    // destination is skipped entirely, while \*\fonttbl is still read as the font table.
    if (first && (m_ignorable || IsSkippedDestination(word))) {
        if (word == "fonttbl")
            m_state.Destination = TDestination::dFontTable;
        else
            m_state.Destination = TDestination::dSkip;
        m_ignorable = false;
        return;
    }
    m_ignorable = false;
    // A toggle word without a number means on: \b turns bold on, \b0 turns it off.
    const int n = hasNumber ? number : 1;

    // Inside the font table only \f and \fcharset matter; m_fonts[number] creates the entry with
    // Charset -1 even if no charset follows.
    if (m_state.Destination == TDestination::dFontTable) {
        if (word == "f") {
            m_tableFont = number;
            m_tableFontName.clear();
            m_fonts[number];
        } else if (word == "fcharset") {
            m_fonts[m_tableFont].Charset = number;
        }
        return;
    }
    // Any control word marks the entry as set, so "\colortbl;\red255\green0\blue0;" yields clNone
    // followed by pure red, while a bare ';' adds clNone.
    if (m_state.Destination == TDestination::dColorTable) {
        m_colorSet = true;
        if (word == "red")
            m_red = std::clamp(number, 0, 255);
        else if (word == "green")
            m_green = std::clamp(number, 0, 255);
        else if (word == "blue")
            m_blue = std::clamp(number, 0, 255);
        return;
    }
    if (word == "fonttbl") {
        m_state.Destination = TDestination::dFontTable;
    } else if (word == "colortbl") {
        m_state.Destination = TDestination::dColorTable;
        m_colors.clear();
        m_colorSet = false;
    } else if (IsSkippedDestination(word)) {
        m_state.Destination = TDestination::dSkip;
    } else if (word == "ansicpg") {
        // \ansicpg0 or a negative value falls back to 1252.
        m_codePage = number > 0 ? number : 1252;
    } else if (word == "deff") {
        m_defaultFont = number;
    } else if (word == "uc") {
        m_state.SkipPerUnicode = std::clamp(number, 0, 16);
    } else if (word == "u") {
        FlushBytes();
        AppendText(QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
        m_skipFallback = m_state.SkipPerUnicode;
        return;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
        EndParagraph();
    } else if (word == "pard") {
        // \pard resets paragraph properties only; character formatting is left as it is.
        m_state.Alignment = TRichAlignment::raLeft;
        m_state.InTable = false;
    } else if (word == "plain") {
        // \plain resets character formatting only, not alignment or the table flag.
        m_state.Font = -1;
        m_state.HalfPoints = 24;
        m_state.Bold = m_state.Italic = m_state.Underline = false;
        m_state.Color = 0;
    } else if (word == "b") {
        m_state.Bold = n != 0;
    } else if (word == "i") {
        m_state.Italic = n != 0;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "uldash" || word == "ulth" || word == "ulwave") {
        m_state.Underline = n != 0;
    } else if (word == "ulnone") {
        m_state.Underline = false;
    } else if (word == "f") {
        m_state.Font = number;
    } else if (word == "fs") {
        // Half-points are clamped to 2..3276, which gives 1 to 1638 points in CurrentFont.
        m_state.HalfPoints = std::clamp(number, 2, 3276);
    } else if (word == "cf") {
        m_state.Color = number;
    } else if (word == "ql") {
        m_state.Alignment = TRichAlignment::raLeft;
    } else if (word == "qc") {
        m_state.Alignment = TRichAlignment::raCenter;
    } else if (word == "qr") {
        m_state.Alignment = TRichAlignment::raRight;
    } else if (word == "qj") {
        m_state.Alignment = TRichAlignment::raJustify;
    } else if (word == "intbl") {
        m_state.InTable = true;
    } else if (word == "cell" || word == "nestcell") {
        EndCell();
    } else if (word == "row" || word == "nestrow") {
        EndRow();
    } else if (word == "tab") {
        AppendText(QStringLiteral("\t"));
    } else if (word == "emdash") {
        AppendText(QString(QChar(0x2014)));
    } else if (word == "endash") {
        AppendText(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        AppendText(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        AppendText(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        AppendText(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        AppendText(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        AppendText(QString(QChar(0x201D)));
    }
    m_skipFallback = 0;
}

void TRtfReader::ControlSymbol(char symbol)
{
    if (symbol == '*') {
        // The group start flag stays set so that the destination word after \* is still treated as
        // the group's first.
        m_ignorable = true; // the group stays at its start: its destination word comes next
        return;
    }
    m_groupStart = false;
    // Outside text and the font table, control symbols have no effect.
    if (m_state.Destination != TDestination::dText &&
        m_state.Destination != TDestination::dFontTable)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through TextByte as literal bytes, so they join the
        // buffered text or a font name.
        TextByte(symbol);
        return;
    case '~':
        AppendText(QString(QChar(0xA0)));
        return;
    case '_':
        AppendText(QString(QChar(0x2011)));
        return;
    // A backslash before a raw line break acts as \par.
    case '\r':
    case '\n':
        EndParagraph();
        return;
    default:
        return; // \- (optional hyphen), \: and the rest show nothing
    }
}

void TRtfReader::TextByte(char byte)
{
    // Fallback bytes are dropped in every destination, including those from \'hh, each of which
    // counts as one byte.
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    switch (m_state.Destination) {
    case TDestination::dSkip:
        return;
    case TDestination::dFontTable:
        // ';' ends a font name; every other byte, taken as Latin-1, is added to it.
        if (byte == ';') {
            m_fonts[m_tableFont].Name = m_tableFontName.trimmed();
            m_tableFontName.clear();
        } else {
            m_tableFontName += QChar(static_cast<unsigned char>(byte));
        }
        return;
    case TDestination::dColorTable:
        // Only ';' matters here; it completes an entry and resets the components to 0 for the next
        // one.
        if (byte == ';') {
            m_colors.append(m_colorSet ? RGBColor(m_red, m_green, m_blue) : clNone);
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    case TDestination::dText:
        m_pendingBytes.append(byte);
        return;
    }
}

// Uses the current font's \fcharset when it maps to a code page, otherwise the document's
// \ansicpg; a group with no \f uses the \deff font.
int TRtfReader::CurrentCodePage() const
{
    const int font = m_state.Font >= 0 ? m_state.Font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    const int fromCharset = it == m_fonts.cend() ? 0 : CodePageOfCharset(it->Charset);
    return fromCharset ? fromCharset : m_codePage;
}

// Pure ASCII is decoded as Latin-1 directly; any byte at 0x80 or above sends the whole buffer
// through the current code page.
void TRtfReader::FlushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_pendingBytes, {});
    bool ascii = true;
    for (const char b : bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    AppendText(ascii ? QString::fromLatin1(bytes)
                     : DecodeCodePage(bytes, CodePageName(CurrentCodePage())));
}

// An unknown font number leaves Name and Charset at TFontSpec's defaults; a known entry with no
// \fcharset gets charset 1. Half-points round up, so \fs21 gives 11 points; colour index 0 or one
// beyond the table gives clNone.
TFontSpec TRtfReader::CurrentFont() const
{
    TFontSpec font;
    const int number = m_state.Font >= 0 ? m_state.Font : m_defaultFont;
    const auto it = m_fonts.constFind(number);
    if (it != m_fonts.cend()) {
        font.Name = it->Name;
        font.Charset = it->Charset < 0 ? 1 : it->Charset;
    }
    font.Size = (m_state.HalfPoints + 1) / 2;
    font.Bold = m_state.Bold;
    font.Italic = m_state.Italic;
    font.Underline = m_state.Underline;
    font.Color =
        m_state.Color > 0 && m_state.Color < m_colors.size() ? m_colors[m_state.Color] : clNone;
    return font;
}

// Text is added only in the text destination. The paragraph's alignment is taken when its first
// run is added, and text in the same font as the last run extends that run instead of starting a
// new one.
void TRtfReader::AppendText(const QString& text)
{
    if (m_state.Destination != TDestination::dText || text.isEmpty())
        return;
    const TFontSpec font = CurrentFont();
    if (m_paragraph.Runs.isEmpty())
        m_paragraph.Alignment = m_state.Alignment;
    if (!m_paragraph.Runs.isEmpty() && m_paragraph.Runs.last().Font == font)
        m_paragraph.Runs.last().Text += text;
    else
        m_paragraph.Runs.append({text, font});
}

// A paragraph with no runs takes its alignment now, since no run set it; with \intbl in effect it
// goes to the current cell instead of the document.
void TRtfReader::EndParagraph()
{
    FlushBytes();
    if (m_paragraph.Runs.isEmpty())
        m_paragraph.Alignment = m_state.Alignment;
    if (m_state.InTable)
        m_cell.append(m_paragraph);
    else
        m_document.Blocks.append({m_paragraph, {}});
    m_paragraph = {};
}

// A cell always gets at least one paragraph, so an empty cell still counts as a column; an empty
// paragraph after a \par in a cell is not added as well.
void TRtfReader::EndCell()
{
    FlushBytes();
    if (!m_paragraph.Runs.isEmpty() || m_cell.isEmpty())
        m_cell.append(m_paragraph);
    m_paragraph = {};
    m_row.append(m_cell);
    m_cell.clear();
}

// Content that no \cell closed becomes the row's last cell, and a row without cells adds no block,
// so repeated \row words add nothing.
void TRtfReader::EndRow()
{
    FlushBytes();
    if (!m_paragraph.Runs.isEmpty() || !m_cell.isEmpty()) {
        m_cell.append(m_paragraph);
        m_row.append(m_cell);
    }
    m_paragraph = {};
    m_cell.clear();
    if (!m_row.isEmpty()) {
        TRichBlock block;
        block.Cells = m_row;
        m_document.Blocks.append(block);
    }
    m_row.clear();
}

QString HtmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Two lowercase hex digits per component: red 255, green 128, blue 0 give #ff8000.
QString HtmlColor(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QChar(u'0'))
        .arg(GreenOf(color), 2, 16, QChar(u'0'))
        .arg(BlueOf(color), 2, 16, QChar(u'0'));
}

// The alignment's integer value indexes aligns. An empty paragraph gets &nbsp; so it still takes a
// line's height.
void AppendParagraphHtml(QString& out, const TRichParagraph& paragraph)
{
    static const char* const aligns[] = {"left", "center", "right", "justify"};
    out += QStringLiteral("<p style=\"text-align: %1\">")
               .arg(QLatin1StringView(aligns[int(paragraph.Alignment)]));
    if (paragraph.Runs.isEmpty())
        out += QStringLiteral("&nbsp;");
    for (const TRichRun& run : paragraph.Runs) {
        QString style;
        if (!run.Font.Name.isEmpty())
            style +=
                QStringLiteral("font-family: '%1'; ").arg(HtmlEscaped(run.Font.Name).remove(u'\''));
        style += QStringLiteral("font-size: %1pt;").arg(run.Font.Size);
        if (run.Font.Bold)
            style += QStringLiteral(" font-weight: bold;");
        if (run.Font.Italic)
            style += QStringLiteral(" font-style: italic;");
        if (run.Font.Underline)
            style += QStringLiteral(" text-decoration: underline;");
        if (run.Font.Color != clNone)
            style += QStringLiteral(" color: %1;").arg(HtmlColor(run.Font.Color));
        out += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, HtmlEscaped(run.Text));
    }
    out += QStringLiteral("</p>\n");
}

} // namespace

void AppendRtfText(QByteArray& out, QStringView text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c >= 0x80) {
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

QString TRichParagraph::PlainText() const
{
    QString text;
    for (const TRichRun& run : Runs)
        text += run.Text;
    return text;
}

// The document is cleared before reading and again on failure, so a caller never sees a partial
// result.
bool ReadRtf(const QByteArray& rtf, TRichDocument& document, QString* error)
{
    document = {};
    TRtfReader reader(rtf, document);
    if (reader.Read(error))
        return true;
    document = {};
    return false;
}

// Consecutive row blocks share one table, opened and closed only when the block kind changes;
// white-space: pre-wrap keeps the spaces and tabs of the runs.
QString RichTextToHtml(const TRichDocument& document, const QString& title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title>%1</title>\n<style>\np { margin: 0; white-space: "
                                 "pre-wrap; }\ntable { border-collapse: collapse; }\ntd { "
                                 "border: 1px solid #808080; padding: 2px 4px; vertical-align: "
                                 "top; }\n</style>\n</head>\n<body>\n")
                      .arg(HtmlEscaped(title));
    bool inTable = false;
    for (const TRichBlock& block : document.Blocks) {
        if (block.IsRow() != inTable) {
            out += inTable ? QStringLiteral("</table>\n") : QStringLiteral("<table>\n");
            inTable = block.IsRow();
        }
        if (!block.IsRow()) {
            AppendParagraphHtml(out, block.Paragraph);
            continue;
        }
        out += QStringLiteral("<tr>\n");
        for (const QList<TRichParagraph>& cell : block.Cells) {
            out += QStringLiteral("<td>");
            for (const TRichParagraph& paragraph : cell)
                AppendParagraphHtml(out, paragraph);
            out += QStringLiteral("</td>\n");
        }
        out += QStringLiteral("</tr>\n");
    }
    if (inTable)
        out += QStringLiteral("</table>\n");
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

// One line per paragraph or row: a row's cells are joined by tabs, with the paragraphs inside a
// cell joined by spaces and trimmed; a trailing newline is added only when there are lines.
QString RichTextToPlainText(const TRichDocument& document)
{
    QStringList lines;
    for (const TRichBlock& block : document.Blocks) {
        if (!block.IsRow()) {
            lines.append(block.Paragraph.PlainText());
            continue;
        }
        QStringList cells;
        for (const QList<TRichParagraph>& cell : block.Cells) {
            QStringList parts;
            for (const TRichParagraph& paragraph : cell)
                parts.append(paragraph.PlainText());
            cells.append(parts.join(u' ').trimmed());
        }
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n') + (lines.isEmpty() ? QString() : QStringLiteral("\n"));
}

// A first pass collects the distinct font names, the empty name included, and the distinct RGB
// colours in the order they are first used; Arial is listed only when no run exists, so \deff0
// always names a table entry. Only paragraphs are written, never table rows.
QByteArray WriteRtf(const QList<TRichParagraph>& paragraphs)
{
    QStringList fonts;
    QList<TColor> colors;
    for (const TRichParagraph& paragraph : paragraphs)
        for (const TRichRun& run : paragraph.Runs) {
            if (!fonts.contains(run.Font.Name))
                fonts.append(run.Font.Name);
            if (run.Font.Color != clNone && !colors.contains(ColorToRGB(run.Font.Color)))
                colors.append(ColorToRGB(run.Font.Color));
        }
    if (fonts.isEmpty())
        fonts.append(QStringLiteral("Arial"));
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset0 ";
        AppendRtfText(out, fonts[f]);
        out += ";}";
    }
    // The leading ';' writes the empty entry 0, which is why colour indices below are offset by 1.
    out += "}{\\colortbl;";
    for (TColor c : colors)
        out += "\\red" + QByteArray::number(RedOf(c)) + "\\green" + QByteArray::number(GreenOf(c)) +
               "\\blue" + QByteArray::number(BlueOf(c)) + ';';
    out += "}\n";
    static const char* const aligns[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (const TRichParagraph& paragraph : paragraphs) {
        out += "\\pard";
        out += aligns[int(paragraph.Alignment)];
        for (const TRichRun& run : paragraph.Runs) {
            // Each run starts with \plain so that no formatting carries over from the previous
            // run; \fs doubles the point size, with a minimum of 1 point giving \fs2.
            out += "\\plain\\f" + QByteArray::number(fonts.indexOf(run.Font.Name)) + "\\fs" +
                   QByteArray::number(std::max(run.Font.Size, 1) * 2);
            if (run.Font.Bold)
                out += "\\b";
            if (run.Font.Italic)
                out += "\\i";
            if (run.Font.Underline)
                out += "\\ul";
            if (run.Font.Color != clNone)
                out += "\\cf" + QByteArray::number(colors.indexOf(ColorToRGB(run.Font.Color)) + 1);
            // The space ends the last control word; the reader consumes only this one, so a
            // leading space of the text is kept.
            out += ' ';
            AppendRtfText(out, run.Text);
        }
        out += "\\par\n";
    }
    out += "}";
    return out;
}

// Blank input gives no paragraphs. Text that starts with {\rtf and parses is read as RTF, with
// table cells flattened into their paragraphs in order and empty font names or clNone colours
// taken from defaultFont; text that fails to parse is kept as plain text.
QList<TRichParagraph> ParagraphsOfStoredText(const QString& stored, const TFontSpec& defaultFont)
{
    QList<TRichParagraph> paragraphs;
    if (stored.trimmed().isEmpty())
        return paragraphs;
    TRichDocument document;
    if (stored.trimmed().startsWith(QLatin1StringView("{\\rtf")) &&
        ReadRtf(stored.toUtf8(), document, nullptr)) {
        for (const TRichBlock& block : document.Blocks) {
            if (!block.IsRow()) {
                paragraphs.append(block.Paragraph);
                continue;
            }
            for (const QList<TRichParagraph>& cell : block.Cells)
                paragraphs.append(cell);
        }
        for (TRichParagraph& paragraph : paragraphs)
            for (TRichRun& run : paragraph.Runs) {
                if (run.Font.Name.isEmpty())
                    run.Font.Name = defaultFont.Name;
                if (run.Font.Color == clNone)
                    run.Font.Color = defaultFont.Color;
            }
        return paragraphs;
    }
    QString text = stored;
    // Line endings are normalised and a single trailing newline dropped, so "a\r\n\r\nb\n" gives
    // three paragraphs: "a", one with no runs, and "b".
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    for (const QString& line : text.split(u'\n')) {
        TRichParagraph paragraph;
        if (!line.isEmpty())
            paragraph.Runs.append({line, defaultFont});
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

/*
 * Turns a highlighted text, its lines plus one style byte string per line, into a whole HTML, RTF
 * or LaTeX document, or into a self-contained HTML fragment. Each exporter first collects the
 * styles that occur and emits their formats once: CSS classes, an RTF colour table with per-style
 * control words, or LaTeX colours with opening and closing groups. It then walks every line as
 * runs of equal style from StyleRuns, wraps each run in its style's markup and escapes its
 * characters for the format. HTML and LaTeX text is written as UTF-8; RTF text goes through
 * AppendRtfText. ExportText picks the exporter, and WriteExport sends its bytes to a TFileWriter.
 */
#include "printing/uExporters.h"

#include "platform/uFileWriter.h"
#include "printing/uRichText.h"

#include <QSet>
#include <algorithm>

namespace
{
// Formats a colour as "#rrggbb" in lower-case hex; seven characters plus the terminating NUL fill
// the 8-byte buffer.
QByteArray HexColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    return QByteArray(buffer);
}

// The styles the text uses, in increasing order.
QList<int> UsedStyles(const TStyledText& text)
{
    // Each style byte is read as unsigned, so bytes above 127 mark styles 128 to 255 instead of a
    // negative index; lines using styles 3 and 0 yield {0, 3}.
    bool used[256] = {};
    for (const QByteArray& styles : text.Styles)
        for (const char s : styles)
            used[static_cast<unsigned char>(s)] = true;
    QList<int> list;
    for (int s = 0; s < 256; ++s)
        if (used[s])
            list.append(s);
    return list;
}

// Appends UTF-16 text as UTF-8 without a temporary string (a lone surrogate becomes U+FFFD).
void AppendUtf8(QByteArray& out, QStringView text)
{
    // Example: U+00E9 takes the two-byte branch and becomes C3 A9, while U+1F600, stored as a
    // surrogate pair, is joined first and becomes four bytes. Every branch leaves its last
    // continuation byte to the shared line at the end of the loop.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // A high surrogate joins its low partner and skips it; an unpaired half of either kind
        // becomes U+FFFD, three bytes.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
        }
        out += char(0x80 | (c & 0x3F));
    }
}

// ---- HTML ----

void AppendHtmlEscaped(QByteArray& out, QStringView text)
{
    // plain marks the start of the characters not yet copied; flush writes them in one piece
    // before each entity, so text with no special characters is copied by a single call.
    qsizetype plain = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            AppendUtf8(out, text.sliced(plain, upTo - plain));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i].unicode()) {
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        case u'&':
            entity = "&amp;";
            break;
        case u'"':
            entity = "&quot;";
            break;
        default:
            // Any other character stays in the pending span.
            continue;
        }
        flush(i);
        out += entity;
        plain = i + 1;
    }
    flush(text.size());
}

QByteArray HtmlLook(const TStyledText& text, const TTextStyle& look);

QByteArray ExportHTML(const TStyledText& text)
{
    QByteArray out;
    // The reserve is only an estimate of 64 bytes a line plus room for the head; the array still
    // grows past it.
    out.reserve(text.LineCount() * 64 + 1024);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendHtmlEscaped(out, text.Title);
    out += "</title>\n<style>\nbody { background-color: " + HexColor(text.Background) +
           "; margin: 0.5em; }\n";
    out += "pre { font-family: '" + text.Font.Name.toUtf8() +
           "', monospace; font-size: " + QByteArray::number(text.Font.Size) +
           "px; color: " + HexColor(text.Font.Color) +
           "; tab-size: " + QByteArray::number(text.TabWidth) +
           "; -moz-tab-size: " + QByteArray::number(text.TabWidth) + "; }\n";
    // A CSS class .sN is written only for the styles the text uses, in ascending order.
    for (int s : UsedStyles(text)) {
        out += ".s" + QByteArray::number(s) + " { " +
               HtmlLook(text, text.Look(static_cast<unsigned char>(s))) + " }\n";
    }
    out += "</style>\n</head>\n<body>\n<pre>";
    // Opening tags are prepared for all 256 style numbers, so the run loop indexes them without a
    // check.
    QByteArray opens[256];
    for (int s = 0; s < 256; ++s)
        opens[s] = "<span class=\"s" + QByteArray::number(s) + "\">";
    for (int n = 0; n < text.LineCount(); ++n) {
        const QString& line = text.Lines[n];
        // Every run, including the default style, gets its own span, and each line ends with a
        // newline inside the pre element.
        for (const TStyleRun& run : StyleRuns(text.Styles[size_t(n)], 0, int(line.size()))) {
            out += opens[run.Style];
            AppendHtmlEscaped(out, QStringView(line).sliced(run.Start, run.Length));
            out += "</span>";
        }
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

// The background is written only when set and different in RGB from the document background, so
// runs on the page colour add no box.
QByteArray HtmlLook(const TStyledText& text, const TTextStyle& look)
{
    QByteArray css = "color: " + HexColor(look.Fore) + ";";
    if (look.Back != clNone && ColorToRGB(look.Back) != ColorToRGB(text.Background))
        css += " background-color: " + HexColor(look.Back) + ";";
    if (look.Bold)
        css += " font-weight: bold;";
    if (look.Italic)
        css += " font-style: italic;";
    if (look.Underline)
        css += " text-decoration: underline;";
    return css;
}

} // namespace

// Unlike ExportHTML, each span carries its look inline, and lines are joined by newlines with none
// after the last.
QByteArray ExportHtmlFragment(const TStyledText& text)
{
    QByteArray out;
    out.reserve(text.LineCount() * 64 + 256);
    out += "<pre style=\"font-family: '" + text.Font.Name.toUtf8() +
           "', monospace; font-size: " + QByteArray::number(text.Font.Size) +
           "px; color: " + HexColor(text.Font.Color) +
           "; background-color: " + HexColor(text.Background) +
           "; tab-size: " + QByteArray::number(text.TabWidth) + ";\">";
    QByteArray opens[256];
    for (int s : UsedStyles(text))
        opens[s] =
            "<span style=\"" + HtmlLook(text, text.Look(static_cast<unsigned char>(s))) + "\">";
    for (int n = 0; n < text.LineCount(); ++n) {
        if (n > 0)
            out += '\n';
        const QString& line = text.Lines[n];
        for (const TStyleRun& run : StyleRuns(text.Styles[size_t(n)], 0, int(line.size()))) {
            out += opens[run.Style];
            AppendHtmlEscaped(out, QStringView(line).sliced(run.Start, run.Length));
            out += "</span>";
        }
    }
    out += "</pre>\n";
    return out;
}

namespace
{
// ---- RTF ----

QByteArray ExportRTF(const TStyledText& text)
{
    const QList<int> used = UsedStyles(text);
    // The table starts with the text colour; colorIndex adds each new RGB once and returns its
    // 1-based place, because entry 0 is the empty "auto" entry written by "{\colortbl;". A style
    // in the text colour gets 1, and the first different colour gets 2.
    QList<TColor> colors{ColorToRGB(text.Font.Color)};
    const auto colorIndex = [&colors](TColor color) {
        const TColor rgb = ColorToRGB(color);
        qsizetype i = colors.indexOf(rgb);
        if (i < 0) {
            colors.append(rgb);
            i = colors.size() - 1;
        }
        return int(i) + 1; // entry 0 of the table is "auto"
    };
    // The format of every used style, built first so that the colour table is complete.
    QByteArray formats[256];
    for (int s : used) {
        const TTextStyle& look = text.Look(static_cast<unsigned char>(s));
        QByteArray& f = formats[s];
        f = "\\cf" + QByteArray::number(colorIndex(look.Fore));
        // The background uses both \cb and \chcbpat with the same index, and is left out when it
        // matches the page background.
        if (look.Back != clNone && ColorToRGB(look.Back) != ColorToRGB(text.Background)) {
            const QByteArray back = QByteArray::number(colorIndex(look.Back));
            f += "\\cb" + back + "\\chcbpat" + back;
        }
        // Each format turns bold, italic and underline explicitly on or off, so a run never
        // inherits them from the run before it.
        f += look.Bold ? "\\b" : "\\b0";
        f += look.Italic ? "\\i" : "\\i0";
        f += look.Underline ? "\\ul" : "\\ulnone";
        f += ' ';
    }
    QByteArray out;
    out.reserve(text.LineCount() * 64 + 1024);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    AppendRtfText(out, text.Font.Name);
    out += ";}}\n{\\colortbl;";
    for (TColor c : colors)
        out += "\\red" + QByteArray::number(RedOf(c)) + "\\green" + QByteArray::number(GreenOf(c)) +
               "\\blue" + QByteArray::number(BlueOf(c)) + ';';
    out += "}\n{\\info{\\title ";
    AppendRtfText(out, text.Title);
    // 13 pixels at 96 dpi are 9.75 points: \fs counts half points.
    const int halfPoints = std::max(2, int(text.Font.Size * 72 * 2 / 96.0 + 0.5));
    // \deftab is in twips at 120 per tab column, so a tab width of 4 gives 480; a width below 1
    // counts as 1.
    out += "}}\n\\deftab" + QByteArray::number(std::max(text.TabWidth, 1) * 120) +
           "\\pard\\plain\\f0\\fs" + QByteArray::number(halfPoints) + '\n';
    for (int n = 0; n < text.LineCount(); ++n) {
        const QString& line = text.Lines[n];
        for (const TStyleRun& run : StyleRuns(text.Styles[size_t(n)], 0, int(line.size()))) {
            out += formats[run.Style];
            AppendRtfText(out, QStringView(line).sliced(run.Start, run.Length));
        }
        // Each source line ends as one RTF paragraph.
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

// ---- LaTeX ----

void AppendTeXEscaped(QByteArray& out, QStringView text, int tabWidth, int& column)
{
    // column counts output columns across all runs of a line, so a tab in a later run still
    // reaches the right stop; a low surrogate adds no column because its high half was counted.
    qsizetype plain = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            AppendUtf8(out, text.sliced(plain, upTo - plain));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* replacement = nullptr;
        QByteArray blanks;
        switch (c) {
        case u'\\':
            replacement = "\\textbackslash{}";
            break;
        case u'{':
            replacement = "\\{";
            break;
        case u'}':
            replacement = "\\}";
            break;
        case u'\t': {
            const int width = std::max(tabWidth, 1);
            // Tab example: width 4 at column 6 writes 4 - 2 = 2 blanks; column becomes 7 here and
            // 8 after the shared increment below.
            blanks = QByteArray(width - column % width, ' ');
            column += int(blanks.size()) - 1;
            break;
        }
        default:
            if (!QChar::isLowSurrogate(c))
                ++column;
            continue;
        }
        flush(i);
        out += replacement ? QByteArray(replacement) : blanks;
        // A replacement counts as one column; for a tab, the extra blanks were added above.
        ++column;
        plain = i + 1;
    }
    flush(text.size());
}

// Looks for characters of the Cyrillic block U+0400 to U+04FF, which decides whether the T2A font
// encoding is loaded.
bool HasCyrillic(const TStyledText& text)
{
    for (const QString& line : text.Lines)
        for (const QChar c : line)
            if (c.unicode() >= 0x400 && c.unicode() <= 0x4FF)
                return true;
    return false;
}

QByteArray ExportTeX(const TStyledText& text)
{
    const QList<int> used = UsedStyles(text);
    QByteArray out;
    out.reserve(text.LineCount() * 64 + 1024);
    out += "\\documentclass[a4paper]{article}\n";
    out += HasCyrillic(text) ? "\\usepackage[T2A,T1]{fontenc}\n" : "\\usepackage[T1]{fontenc}\n";
    out += "\\usepackage[utf8]{inputenc}\n\\usepackage{xcolor}\n\\usepackage{alltt}\n";
    out += "\\usepackage[margin=2cm]{geometry}\n";
    // Colours become fractions with three decimals, e.g. a channel of 128 gives 0.502.
    const auto rgb = [](TColor color) {
        const TColor c = ColorToRGB(color);
        return QByteArray::number(RedOf(c) / 255.0, 'f', 3) + ',' +
               QByteArray::number(GreenOf(c) / 255.0, 'f', 3) + ',' +
               QByteArray::number(BlueOf(c) / 255.0, 'f', 3);
    };
    out += "\\definecolor{tsBackground}{rgb}{" + rgb(text.Background) + "}\n";
    for (int s : used)
        out += "\\definecolor{tsStyle" + QByteArray::number(s) + "}{rgb}{" +
               rgb(text.Look(static_cast<unsigned char>(s)).Fore) + "}\n";
    // The title is read outside alltt, where more characters are special.
    QString title = text.Title;
    // The backslash goes first so the backslashes added for the other characters are not escaped
    // again; tilde and caret come last so their braces are not escaped.
    title.replace(u'\\', QLatin1StringView("\\textbackslash "));
    for (const char special : {'{', '}', '#', '$', '%', '&', '_'})
        title.replace(QChar(special), u'\\' + QString(QChar(special)));
    title.replace(u'~', QLatin1StringView("\\textasciitilde{}"));
    title.replace(u'^', QLatin1StringView("\\textasciicircum{}"));
    QByteArray opens[256];
    QByteArray closes[256];
    // Groups open as colour, then bold, italic and underline, each in its own braces; closes holds
    // one brace per group, so a bold underlined style ends with three.
    for (int s : used) {
        const TTextStyle& look = text.Look(static_cast<unsigned char>(s));
        QByteArray& open = opens[s];
        open = "\\textcolor{tsStyle" + QByteArray::number(s) + "}{";
        if (look.Bold)
            open += "\\textbf{";
        if (look.Italic)
            open += "\\textit{";
        if (look.Underline)
            open += "\\underline{";
        closes[s] = QByteArray(int(look.Bold) + int(look.Italic) + int(look.Underline) + 1, '}');
    }
    out += "\\title{" + title.toUtf8() +
           "}\n\\begin{document}\n\\pagecolor{tsBackground}\n\\begin{alltt}\n";
    for (int n = 0; n < text.LineCount(); ++n) {
        const QString& line = text.Lines[n];
        // Columns restart at each line.
        int column = 0;
        for (const TStyleRun& run : StyleRuns(text.Styles[size_t(n)], 0, int(line.size()))) {
            out += opens[run.Style];
            AppendTeXEscaped(out, QStringView(line).sliced(run.Start, run.Length), text.TabWidth,
                             column);
            out += closes[run.Style];
        }
        out += '\n';
    }
    out += "\\end{alltt}\n\\end{document}\n";
    return out;
}
} // namespace

// Any format other than HTML and RTF gets the TeX filter and extension.
TExportFormatInfo ExportFormatInfo(TExportFormat format)
{
    switch (format) {
    case TExportFormat::efHTML:
        return {QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"), QStringLiteral("htm")};
    case TExportFormat::efRTF:
        return {QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral("rtf")};
    case TExportFormat::efTeX:
        break;
    }
    return {QStringLiteral("TeX Files (*.tex)|*.tex"), QStringLiteral("tex")};
}

TFontSpec ExportFont()
{
    return TFontSpec{QStringLiteral("Courier New"), 13, false, false, false, false, clBlack, 1};
}

// Any format other than HTML and RTF is exported as LaTeX.
QByteArray ExportText(const TStyledText& text, TExportFormat format)
{
    switch (format) {
    case TExportFormat::efHTML:
        return ExportHTML(text);
    case TExportFormat::efRTF:
        return ExportRTF(text);
    case TExportFormat::efTeX:
        break;
    }
    return ExportTeX(text);
}

bool WriteExport(const TStyledText& text, TExportFormat format, const QString& fileName,
                 QString* error)
{
    // The whole document is built before the file is opened; Open, Write and Commit run in order,
    // and the first failure stops the rest. error is written only on failure and only when a
    // pointer is given.
    const QByteArray bytes = ExportText(text, format);
    TFileWriter writer(fileName);
    if (writer.Open() && writer.Write(bytes) && writer.Commit())
        return true;
    if (error)
        *error = writer.ErrorString();
    return false;
}

/*
 * Turns UTF-8 bytes plus a parallel buffer of style bytes into TStyledText, then reshapes that
 * text for printing and export. FromUtf8 walks the bytes, cuts lines at CR and LF, and decodes
 * each sequence with DecodeUtf8. It appends exactly one style byte for every UTF-16 unit it
 * appends, so Lines[n] and Styles[n] stay the same length. ReplaceTabs keeps that pairing when it
 * widens lines. StyleRuns later splits a line's style bytes into runs of equal style.
 */
#include "printing/uStyledText.h"

namespace
{
// The length of the UTF-8 sequence at utf8[i] and its code point; 0 when it is not valid.
int DecodeUtf8(QByteArrayView utf8, qsizetype i, char32_t& code)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
    // from 0xF5 up would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > utf8.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Worked example: C3 A9 gives 0x03 from the lead, then (0x03 << 6) | 0x29 = 0xE9, which is
        // "é".
        code = (code << 6) | (next & 0x3F);
    }
    // The min test rejects overlong three- and four-byte forms such as E0 80 80, and the range
    // test rejects encoded surrogates.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

TStyledText TStyledText::FromUtf8(QByteArrayView utf8, QByteArrayView styles)
{
    TStyledText result;
    QString line;
    QByteArray lineStyles;
    const auto finishLine = [&] {
        result.Lines.append(line);
        result.Styles.push_back(lineStyles);
        line.clear();
        lineStyles.clear();
    };
    const qsizetype size = utf8.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            finishLine();
            // CR LF counts as one break, while a lone CR or a lone LF counts as a break of its
            // own.
            i += (c == '\r' && i + 1 < size && utf8[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // The character takes the style of its lead byte, and the styles of its continuation bytes
        // are ignored.
        const char style = i < styles.size() ? styles[i] : char(0);
        char32_t code = 0;
        int length = DecodeUtf8(utf8, i, code);
        if (length == 0) {
            code = 0xFFFD;
            // After a bad byte only one byte is skipped, so the byte that follows is tried again
            // as a new sequence.
            length = 1;
        }
        if (code < 0x10000) {
            line.append(QChar(char16_t(code)));
            lineStyles.append(style);
        } else {
            line.append(QChar::highSurrogate(code));
            line.append(QChar::lowSurrogate(code));
            lineStyles.append(style);
            lineStyles.append(style);
        }
        i += length;
    }
    // A trailing break adds no empty line, but empty input still gives one empty line, so FromUtf8
    // never returns zero lines.
    if (!line.isEmpty() || result.Lines.isEmpty())
        finishLine();
    return result;
}

TStyledText TStyledText::FromPlainText(const QString& text)
{
    return FromUtf8(text.toUtf8());
}

void TStyledText::ReplaceTabs(int width)
{
    // A negative width counts as 0, which simply removes the tabs.
    width = std::max(width, 0);
    for (qsizetype n = 0; n < Lines.size(); ++n) {
        QString& line = Lines[n];
        if (!line.contains(u'\t'))
            continue;
        QString expanded;
        QByteArray styles;
        expanded.reserve(line.size() + width * 4);
        const QByteArray& old = Styles[n];
        for (qsizetype i = 0; i < line.size(); ++i) {
            // A style buffer shorter than the line is read as style 0 past its end.
            const char style = i < old.size() ? old[i] : char(0);
            if (line[i] == u'\t') {
                expanded.append(QString(width, u' '));
                styles.append(width, style);
            } else {
                expanded.append(line[i]);
                styles.append(style);
            }
        }
        line = expanded;
        Styles[n] = styles;
    }
}

void TStyledText::DropHighlighting()
{
    for (QByteArray& styles : Styles)
        styles.fill(0);
    Looks.fill(TTextStyle{});
    // Style 0 keeps the font's colour, so text with highlighting dropped still prints in
    // Font.Color.
    Looks[0].Fore = Font.Color;
}

void TStyledText::DropColors()
{
    Font.Color = clBlack;
    for (TTextStyle& look : Looks) {
        look.Fore = clBlack;
        look.Back = clNone;
    }
}

std::vector<TStyleRun> StyleRuns(const QByteArray& styles, int start, int length)
{
    std::vector<TStyleRun> runs;
    // Positions past the end of styles count as style 0. Example: styles {1,1,2} with start 0 and
    // length 4 give runs (0,2,1), (2,1,2) and (3,1,0). A length of 0 or less gives no runs.
    const int end = start + length;
    const auto styleAt = [&](int i) {
        return i < styles.size() ? static_cast<unsigned char>(styles[i]) : (unsigned char)0;
    };
    int i = start;
    while (i < end) {
        const unsigned char style = styleAt(i);
        int j = i + 1;
        while (j < end && styleAt(j) == style)
            ++j;
        runs.push_back({i, j - i, style});
        i = j;
    }
    return runs;
}

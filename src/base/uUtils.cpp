#include "base/uUtils.h"

namespace
{

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString ExpandEscapes(const QString& text)
{
    // A code that produces a backslash makes it start a new sequence with the next input character,
    // exactly as if it had stood in the text: pendingBackslash carries it into the next round.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype j = 0;
    bool pendingBackslash = false;
    while (true) {
        if (!pendingBackslash) {
            if (j >= n)
                break;
            if (text[j] != QLatin1Char('\\')) {
                out += text[j++];
                continue;
            }
            ++j;
        }
        pendingBackslash = false;
        if (j >= n) {
            // A backslash in the last position is never examined.
            out += QLatin1Char('\\');
            break;
        }
        const QChar c = text[j];
        switch (c.unicode()) {
        case 'a':
            out += QChar(7);
            break;
        case 'b':
            out += QChar(8);
            break;
        case 'f':
            out += QChar(10); // a line feed, not a form feed: user texts rely on it
            break;
        case 'n':
            out += QStringLiteral("\r\n");
            break;
        case 'r':
            out += QChar(13);
            break;
        case 's':
            out += QLatin1Char(' ');
            break;
        case 't':
            out += QChar(9);
            break;
        case 'v':
            out += QChar(11);
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            if (IsAsciiDigit(c)) {
                int value = 0;
                qsizetype digits = 0;
                while (digits < 3 && j + digits < n && IsAsciiDigit(text[j + digits])) {
                    value = value * 10 + (text[j + digits].unicode() - '0');
                    ++digits;
                }
                if (value <= 255) {
                    j += digits;
                    if (value == '\\')
                        pendingBackslash = true;
                    else
                        out += QChar(value);
                }
                // Above 255 the backslash is dropped and the digits are copied as plain text.
                continue;
            }
            out += c; // unknown sequence: the backslash is dropped
            break;
        }
        ++j;
    }
    return out;
}

QString CleanCaption(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('.'));
    result.remove(QLatin1Char('&'));
    result.remove(QLatin1Char(':'));
    return result;
}

int FindMarkedItem(const QString& key, const QStringList& list)
{
    // A line whose first part is another, equally long path could contain the key further on;
    // only a key at the start with "*" right after it marks the line as the key's own.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& item = list[i];
        if (item.size() > key.size() && item[key.size()] == QLatin1Char('*') &&
            item.startsWith(key))
            return int(i);
    }
    return -1;
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

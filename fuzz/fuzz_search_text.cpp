// Runs TSearch on an arbitrary pattern, text and options. A plain search must report exactly
// what a naive line-by-line walk reports (lines, columns, line texts and, when replacing, the
// resulting text); an expression search must end (the matcher's limits), report lines in order
// and keep every match inside its line.
//
// Input: one byte of options (bit 0 match case, 1 whole words, 2 regular expression, 3 replace),
// then the pattern up to the first byte 0x01, then the replacement up to the next 0x01, then the
// text.

#include "search/uSearch.h"

#include <QList>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace
{

using TReport = std::tuple<qint64, qint64, QByteArray>;

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The line-by-line walk, written the slow and obvious way.
QList<TReport> Reference(QByteArray text, const QByteArray& pattern, const QByteArray& replacement,
                         bool matchCase, bool wholeWords, bool replace, QByteArray& result)
{
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    QList<TReport> reports;
    result.clear();
    const QByteArray find = matchCase ? pattern : AsciiLower(pattern);
    const qsizetype m = find.size();
    qint64 number = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        ++number;
        qsizetype end = start;
        while (end < text.size() && !IsBreak(text[end]))
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        QByteArray line = text.mid(start, end - start);
        const QByteArray original = line;
        const QByteArray compare = matchCase ? original : AsciiLower(original);
        qsizetype shift = 0;
        for (qsizetype p = 0; m > 0 && p + m <= compare.size();) {
            if (compare.mid(p, m) != find) {
                ++p;
                continue;
            }
            const bool word =
                !wholeWords || ((p == 0 || !IsWordByte(compare[p - 1])) &&
                                (p + m == compare.size() || !IsWordByte(compare[p + m])));
            if (word) {
                if (replace) {
                    line = line.left(p + shift) + replacement + line.mid(p + shift + m);
                    reports.append({number, p + shift + 1, line});
                    shift += replacement.size() - m;
                } else {
                    reports.append({number, p + 1, original});
                }
            }
            p += m;
        }
        result += line + text.mid(end, next - end);
        start = next;
    }
    return reports;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const unsigned options = data[0];
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype first = input.indexOf('\x01');
    const qsizetype second = first < 0 ? -1 : input.indexOf('\x01', first + 1);
    if (second < 0)
        return 0;
    const QByteArray pattern = input.left(first);
    const QByteArray replacement = input.mid(first + 1, second - first - 1);
    const QByteArray text = input.mid(second + 1);
    const bool matchCase = options & 1;
    const bool wholeWords = options & 2;
    const bool regExp = options & 4;
    const bool replace = options & 8;

    TSearch search;
    search.SetMatchCase(matchCase);
    search.SetPattern(pattern);
    search.SetReplacement(replacement);
    search.SetWholeWords(wholeWords);
    search.SetRegExp(regExp);
    search.SetReplace(replace);
    search.SetText(text);
    QList<TReport> reports;
    search.OnMatch = [&reports](const TSearchMatch& match) {
        reports.append({match.Line, match.Column, match.LineText.toByteArray()});
    };
    if (regExp) {
        try {
            search.Execute();
        } catch (const ESearchError&) {
            return 0;
        }
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const auto& [line, column, lineText] = reports[i];
            // A replacement may bring line breaks into the reported text; the text searched
            // never has any.
            const bool breaks = lineText.contains('\n') || lineText.contains('\r');
            if (column < 1 || column > lineText.size() + 1 || (breaks && !replace) ||
                (i > 0 && std::get<0>(reports[i - 1]) > line))
                abort();
        }
        return 0;
    }
    const bool found = search.Execute();
    QByteArray expectedText;
    const QList<TReport> expected =
        Reference(text, pattern, replacement, matchCase, wholeWords, replace, expectedText);
    if (reports != expected || found != !expected.isEmpty())
        abort();
    if (replace && found && search.Text() != expectedText)
        abort();
    return 0;
}

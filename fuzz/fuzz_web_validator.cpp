// Feeds arbitrary bytes to the web validator as every kind of document and with every version.
//
// - It ends, lists at most cMaxWebProblems problems, in text order.
// - Every problem lies in the text: its line exists, its column is within that line (counted in
//   characters, as the editor counts them) or just after its end, and its token holds no line
//   break and, in a text of valid UTF-8, starts where the problem is placed.

#include "webtools/uWebValidator.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// The byte offset where each line starts; CR LF, LF and a lone CR end a line.
std::vector<size_t> LineStarts(const QByteArray& text)
{
    std::vector<size_t> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            starts.push_back(size_t(i) + 1);
    }
    return starts;
}

// The byte offset of a 1-based character column in the line that starts at start; -1 past it.
qsizetype OffsetOfColumn(const QByteArray& text, size_t start, int column)
{
    qsizetype at = qsizetype(start);
    for (int c = 1; c < column; ++c) {
        if (at >= text.size() || text[at] == '\n' || text[at] == '\r')
            return -1;
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int choice = data[0];
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TWebVersionChoice versions;
    versions.Html = choice % hvHtmlVersionCount;
    versions.Css = (choice / 7) % cvCssVersionCount;
    versions.Php = (choice / 21) % pvPhpVersionCount;
    const auto document = static_cast<TWebDocument>((choice / 42) % 6);

    const QList<TWebProblem> problems = ValidateWebText(text, document, versions);
    if (problems.size() > cMaxWebProblems)
        abort();
    const std::vector<size_t> starts = LineStarts(text);
    const bool validUtf8 = QString::fromUtf8(text).toUtf8() == text;
    int lastLine = 1;
    int lastColumn = 1;
    for (const TWebProblem& problem : problems) {
        if (problem.Line < 1 || size_t(problem.Line) > starts.size() || problem.Column < 1)
            abort();
        if (problem.Line < lastLine || (problem.Line == lastLine && problem.Column < lastColumn))
            abort();
        lastLine = problem.Line;
        lastColumn = problem.Column;
        const qsizetype at = OffsetOfColumn(text, starts[size_t(problem.Line) - 1], problem.Column);
        if (at < 0)
            abort();
        if (problem.Text.contains(QLatin1Char('\n')) || problem.Text.contains(QLatin1Char('\r')))
            abort();
        // In a text of valid UTF-8 the token's bytes are the text's at that place.
        const QByteArray token = problem.Text.toUtf8();
        if (validUtf8 && text.mid(at, token.size()) != token)
            abort();
        if (WebProblemMessage(problem, document).isEmpty())
            abort();
    }
    return 0;
}

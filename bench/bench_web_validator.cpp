// The web validator on a page of about 1 MB (XHTML with a style sheet, a script and a few errors),
// beside Qt's XML tokenizer reading the same page, which does less (no names checked, no style
// sheet or script looked into). The validator's run must stay well under 100 ms: it runs on the
// user-interface thread after edits.

#include "webtools/uWebValidator.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace
{
QByteArray Page(qsizetype size)
{
    const QByteArray head =
        "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
        "<head><title>Prices</title>\n<style type=\"text/css\">\n"
        "  table.prices { border-collapse: collapse; colr: #333; }\n"
        "  td:hover { background: #ffffe0; padding: 2px 4px; }\n"
        "</style>\n<script type=\"text/javascript\">\n"
        "  function total(a, b) { return (a + b) / 2; }\n"
        "</script>\n</head>\n<body>\n";
    const QByteArray row = "<div class=\"row\"><p id=\"p1\" title=\"A paragraph\">Some text with "
                           "<a href=\"page.html#part\">a link</a>, <em>stress</em> and "
                           "<span style=\"color: red; font-weight: bold\">colour</span>.</p>"
                           "<table class=\"prices\"><tr><td>Tea</td><td>2</td></tr></table>"
                           "<tabel></tabel></div>\n";
    QByteArray text = head;
    text.reserve(size + row.size() + 32);
    while (text.size() < size)
        text += row;
    text += "</body>\n</html>\n";
    return text;
}

void BM_WebValidator(benchmark::State& state)
{
    const QByteArray page = Page(state.range(0));
    TWebVersionChoice versions;
    versions.Html = hvXhtml10Transitional;
    qsizetype problems = 0;
    for (auto _ : state) {
        const QList<TWebProblem> found = ValidateWebText(page, TWebDocument::wdHtml, versions);
        problems = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["problems"] = double(problems);
}
BENCHMARK(BM_WebValidator)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_QXmlStreamReader(benchmark::State& state)
{
    const QByteArray page = Page(state.range(0));
    qsizetype tokens = 0;
    for (auto _ : state) {
        QXmlStreamReader reader(page);
        tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["tokens"] = double(tokens);
}
BENCHMARK(BM_QXmlStreamReader)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
} // namespace

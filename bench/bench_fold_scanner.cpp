// Throughput of the fold scanner on a C++ source of about 5 MB: a full scan (opening a file,
// switching the scheme) and the rescan after typing one character (reported per edit).
// A full scan of 5 MB must stay well under a second.

#include "documents/uFoldScanner.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace
{

QByteArray CppSource(qsizetype size)
{
    const QByteArray unit = "/* A block comment\n"
                            "   with { braces } that do not count. */\n"
                            "int Function(int value)\n"
                            "{\n"
                            "    const char* text = \"a } in a string \\\" and an escape\";\n"
                            "    switch (value) {\n"
                            "    case 1:\n"
                            "        for (int i = 0; i < 10; ++i) { value += i; } // loop }\n"
                            "        break;\n"
                            "    default:\n"
                            "        if (value > 2) {\n"
                            "            value = value * 2 + '{';\n"
                            "        } else {\n"
                            "            value = 0;\n"
                            "        }\n"
                            "    }\n"
                            "    return value;\n"
                            "}\n\n";
    QByteArray text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

void BM_FoldScanFull(benchmark::State& state)
{
    const QByteArray text = CppSource(state.range(0));
    TFoldScanner scanner(FoldRulesOfScheme("C++ File"));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.Scan(text));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["lines"] = scanner.LineCount();
}
BENCHMARK(BM_FoldScanFull)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

// One character of a line in the middle changed and changed back, overwritten in place so the
// edit itself costs nothing. A letter: each update stops after that line. An opening brace:
// every later line changes level, so each update rescans the second half of the text.
void BM_FoldUpdateOneLine(benchmark::State& state)
{
    QByteArray text = CppSource(state.range(0));
    TFoldScanner scanner(FoldRulesOfScheme("C++ File"));
    scanner.Scan(text);
    const qsizetype middle = text.indexOf("    return", text.size() / 2);
    const int line = int(text.left(middle).count('\n'));
    const qsizetype lineStart = text.lastIndexOf('\n', middle) + 1;
    char* data = text.data();
    for (auto _ : state) {
        data[middle] = char(state.range(1));
        benchmark::DoNotOptimize(scanner.Update(text, line, 0, lineStart));
        data[middle] = ' ';
        benchmark::DoNotOptimize(scanner.Update(text, line, 0, lineStart));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FoldUpdateOneLine)
    ->Args({5 << 20, 'x'})
    ->Args({5 << 20, '{'})
    ->Unit(benchmark::kMicrosecond);

} // namespace

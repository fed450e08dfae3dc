// The exporters and printing to PDF on a 10 MB C++ text with a style for every character, against
// the floor of writing the same text's UTF-8 bytes to a file. Goals: each export under 2 s,
// printing to PDF under 10 s.
//
//   build/bench/bin/bench_export [megabytes]

#include "printing/uExporters.h"
#include "printing/uPrintEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace
{
// Lines of C++ with comment, keyword, string and plain styles, about `bytes` long.
TStyledText MakeText(qint64 bytes)
{
    const char* const lines[] = {
        "    // walks the list and counts <entries> & \"blanks\"",
        "    for (int i = 0; i < count; ++i) { total += values[i] * 2; }",
        "    std::string name = \"tab\there <&>\";",
        "\treturn static_cast<long>(total);",
    };
    QByteArray utf8;
    QByteArray styles;
    utf8.reserve(bytes + 100);
    styles.reserve(bytes + 100);
    for (int n = 0; utf8.size() < bytes; ++n) {
        const QByteArray line = QByteArray(lines[n % 4]) + '\n';
        for (qsizetype i = 0; i < line.size(); ++i)
            styles.append(char(line[i] == '/' ? 1 : line[i] == '"' ? 6 : (i % 7 == 0 ? 5 : 0)));
        utf8 += line;
    }
    TStyledText text = TStyledText::FromUtf8(utf8, styles);
    text.Looks[1] = {clGreen, clNone, false, true, false};
    text.Looks[5] = {clNavy, clNone, true, false, false};
    text.Looks[6] = {clMaroon, clNone, false, false, false};
    text.Title = QStringLiteral("bench.cpp");
    return text;
}

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this process: on a loaded machine it says more than the wall clock.
double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    const TStyledText text = MakeText(megabytes << 20);
    QTemporaryDir dir;

    QElapsedTimer timer;
    timer.start();
    {
        QFile file(dir.filePath(QStringLiteral("floor.txt")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (const QString& line : text.Lines)
            file.write(line.toUtf8() + '\n');
    }
    const double floor = Seconds(timer);
    std::printf("%-8s %8.3f s\n", "floor", floor);

    const std::pair<const char*, TExportFormat> formats[] = {{"HTML", TExportFormat::efHTML},
                                                             {"RTF", TExportFormat::efRTF},
                                                             {"LaTeX", TExportFormat::efTeX}};
    for (const auto& [name, format] : formats) {
        const double cpu = CpuSeconds();
        timer.restart();
        QString error;
        if (!WriteExport(text, format, dir.filePath(QString::fromLatin1(name)), &error))
            return 1;
        const double s = Seconds(timer);
        std::printf("%-8s %8.3f s (cpu %.3f s)  %6.1fx floor  goal 2 s: %s\n", name, s,
                    CpuSeconds() - cpu, s / floor, s < 2 ? "met" : "MISSED");
    }

    const double cpu = CpuSeconds();
    timer.restart();
    TPrintEngine engine;
    engine.SetDocument(text);
    QPdfWriter writer(dir.filePath(QStringLiteral("out.pdf")));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    engine.Paginate(writer, QSizeF(writer.width(), writer.height()));
    if (!engine.Print(writer))
        return 1;
    const double pdf = Seconds(timer);
    std::printf("%-8s %8.3f s (cpu %.3f s)  %6.1fx floor  %d pages  goal 10 s: %s\n", "PDF", pdf,
                CpuSeconds() - cpu, pdf / floor, engine.PageCount(), pdf < 10 ? "met" : "MISSED");
    return 0;
}

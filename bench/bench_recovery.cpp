// The cost of a snapshot of an unsaved page, on the real editor control (Qt's offscreen platform
// unless a display is given): the part on the window's thread (the page's state and a copy of its
// text) and the writer thread's part (the snapshot file through the crash-safe writer, flushed to
// disk), each against its floor: one copy of the same bytes into memory already in use, and
// writing the same bytes to a file and flushing it. Prints, for each size, milliseconds of each
// part and of its floor and their ratios, the median of five runs; "first" is the window's part
// of the first snapshot of the page, which takes its memory from the system.
//
//   bench_recovery [MEGABYTES...]   (default 5 100)

#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "recovery/uRecoveryManager.h"
#include "uBenchPageWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int cRuns = 5;

QByteArray MakeText(qint64 bytes)
{
    const QByteArray line =
        "    for (int i = 0; i < count; ++i) total += values[i] * weight; // sum\n";
    QByteArray text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<qint64> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toLongLong() * 1024 * 1024);
    if (sizes.empty())
        sizes = {5LL * 1024 * 1024, 100LL * 1024 * 1024};

    QTemporaryDir folder;
    TBenchPageWindow window;
    std::printf("%8s %11s %11s %11s %7s %11s %11s %7s\n", "MB", "first ms", "window ms",
                "memcpy ms", "ratio", "writer ms", "write ms", "ratio");
    for (const qint64 size : sizes) {
        const QByteArray text = MakeText(size);
        TSourceEditor buffer;
        buffer.BeginLoad(text.size());
        buffer.AppendLoad(text);
        buffer.EndLoad();
        TPageSource page(buffer, &window);
        std::vector<double> taking, copying, writing, floor;
        QByteArray reused; // as the snapshots of one page use it
        QByteArray copyTarget(text.size() + 1024, '\0');
        for (int run = 0; run < cRuns; ++run) {
            // An edit in the middle first: the text's gap sits there, as it does while typing.
            buffer.SetSelection(buffer.CharacterCount() / 2, buffer.CharacterCount() / 2);
            buffer.ReplaceSelection("x");
            QElapsedTimer timer;
            timer.start();
            const TTextSnapshot snapshot = TakeTextSnapshot(page, 0, reused);
            const QByteArray head = SnapshotHead(snapshot);
            taking.push_back(Milliseconds(timer));

            // The floor of the window's part: one copy of the same bytes into memory already
            // in use (the machine's memory speed).
            copyTarget.resize(snapshot.Text.size());
            timer.restart();
            std::memcpy(copyTarget.data(), snapshot.Text.constData(), size_t(snapshot.Text.size()));
            copying.push_back(Milliseconds(timer));

            const QString path = folder.filePath(QStringLiteral("page-1.snap"));
            timer.restart();
            QString error;
            if (!WriteSnapshotFile(path, head, snapshot.Text, &error)) {
                std::fprintf(stderr, "bench_recovery: %s\n", qUtf8Printable(error));
                return 1;
            }
            writing.push_back(Milliseconds(timer));

            timer.restart();
            QFile plain(folder.filePath(QStringLiteral("plain")));
            if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                plain.write(snapshot.Text) != snapshot.Text.size() || ::fsync(plain.handle()) != 0)
                return 1;
            plain.close();
            floor.push_back(Milliseconds(timer));
        }
        const double first = taking.front();
        const double window = Median(taking);
        const double copy = Median(copying);
        const double writer = Median(writing);
        const double plain = Median(floor);
        std::printf("%8.1f %11.1f %11.1f %11.1f %7.2f %11.1f %11.1f %7.2f\n",
                    double(size) / 1048576, first, window, copy, window / copy, writer, plain,
                    writer / plain);
    }
    return 0;
}

// The cost of a snapshot of an unsaved page, on the real editor control (Qt's offscreen platform
// unless a display is given): the part on the window's thread (the page's state and a copy of its
// text) and the writer thread's part (the snapshot file through the crash-safe writer, flushed to
// disk), against the floor of writing the same bytes to a file and flushing it. Prints, for each
// size, milliseconds of each part and the writer's ratio to the floor, the median of RUNS.
//
//   bench_recovery [MEGABYTES...]   (default 5 100)

#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "recovery/uRecoveryManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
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
    struct TWindow : TPageWindow {
        void SetWindowCaption(const QString&) override {}
        void ShowWindow() override {}
        void ShowWindowMaximized() override {}
        bool CloseWindow() override { return false; }
        void SetStatusNote(const QString&) override {}
    } window;
    std::printf("%10s %14s %14s %14s %8s\n", "MB", "window ms", "writer ms", "floor ms", "ratio");
    for (const qint64 size : sizes) {
        const QByteArray text = MakeText(size);
        TSourceEditor buffer;
        buffer.BeginLoad(text.size());
        buffer.AppendLoad(text);
        buffer.EndLoad();
        TPageSource page(buffer, &window);
        std::vector<double> taking, writing, floor;
        for (int run = 0; run < cRuns; ++run) {
            // An edit in the middle first: the text's gap sits there, as it does while typing.
            buffer.SetSelection(buffer.CharacterCount() / 2, buffer.CharacterCount() / 2);
            buffer.ReplaceSelection("x");
            QElapsedTimer timer;
            timer.start();
            const TTextSnapshot snapshot = TakeTextSnapshot(page, 0);
            const QByteArray head = SnapshotHead(snapshot);
            taking.push_back(Milliseconds(timer));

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
        const double writer = Median(writing);
        const double plain = Median(floor);
        std::printf("%10.1f %14.1f %14.1f %14.1f %8.2f\n", double(size) / 1048576, Median(taking),
                    writer, plain, writer / plain);
    }
    return 0;
}

// The Explorer panel on a folder of many files: how long the window stays unanswered at worst
// while the panel lists the folder, and how long until every file is listed, beside a plain
// listing of the same folder (QDir reading the names, nothing else).
//
//   bench_explorer [FILES] [RUNS]      (default 50000 files, 3 runs)
//
// The files are made in a private temporary folder and removed at the end. A timer of 5 ms on
// the window's thread measures the longest gap between its ticks from the moment the panel is
// given the folder until the last file is listed: that gap is how long a key or a click would
// have waited. Every figure is the median of the runs.

#include "projects/pnlExplorer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tessary-bench-explorer.XXXXXX"));
    std::vector<double> plain, listed, stall;
    for (int run = 0; run < runs; ++run) {
        // A fresh folder each run: the model keeps what it read of a folder once.
        const QString folder = work.path() + QStringLiteral("/many%1").arg(run);
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile file(QStringLiteral("%1/file%2.txt").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly))
                return 1;
        }

        QElapsedTimer timer;
        timer.start();
        if (QDir(folder).entryList(QDir::Files).size() != count)
            return 1;
        plain.push_back(timer.nsecsElapsed() / 1e6);

        TPanelExplorer panel(nullptr);
        panel.resize(300, 700);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return 1;
        QFileSystemModel& model = *panel.Model();
        double longest = 0;
        QElapsedTimer tick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        timer.restart();
        tick.start();
        ticker.start();
        panel.SetRootFolder(folder);
        const QModelIndex root = model.index(folder);
        while (model.rowCount(root) < count) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (timer.elapsed() > 120000)
                return 1;
        }
        panel.ShellTreeView->viewport()->repaint();
        listed.push_back(timer.nsecsElapsed() / 1e6);
        longest = std::max(longest, tick.nsecsElapsed() / 1e6);
        ticker.stop();
        stall.push_back(longest);
    }
    const double floor = Median(plain);
    std::printf("files=%d runs=%d\n", count, runs);
    std::printf("plain listing of the folder     %8.1f ms\n", floor);
    std::printf("every file listed in the panel  %8.1f ms  %6.1fx the plain listing\n",
                Median(listed), Median(listed) / floor);
    std::printf("longest wait of the window      %8.1f ms  %6.1fx the plain listing\n",
                Median(stall), Median(stall) / floor);
    return 0;
}

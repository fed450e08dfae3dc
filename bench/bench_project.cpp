// A project of many files: how long it takes to open, to show its tree and to answer a click,
// beside a plain read of the same file list (the bytes read and split into lines, nothing else).
//
//   bench_project [FILES] [RUNS]      (default 20000 files, 5 runs)
//
// The files are made in a private temporary folder (a few hundred folders of a site-like
// layout), listed in a project file, and removed at the end. Every figure is the median of the
// runs; the ratios set each step beside the plain read. Prints one line a step.

#include "projects/pnlProject.h"
#include "projects/uProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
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

QModelIndex LastLeaf(const QStandardItemModel& model)
{
    QModelIndex index = model.index(model.rowCount() - 1, 0);
    while (model.rowCount(index) > 0)
        index = model.index(model.rowCount(index) - 1, 0, index);
    return index;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tessary-bench-project.XXXXXX"));
    const QString root = work.path() + QStringLiteral("/site");
    TProject project;
    for (int i = 0; i < count; ++i) {
        const QString folder =
            QStringLiteral("%1/section%2/part%3").arg(root).arg(i % 40).arg((i / 40) % 10);
        QDir().mkpath(folder);
        const QString name = QStringLiteral("%1/page%2.html").arg(folder).arg(i);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        project.Add(name);
    }
    const QString projectFile = work.path() + QStringLiteral("/site.bhtproj");
    QString error;
    if (!project.SaveAs(projectFile, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    TProject opened;
    TPanelProject panel(opened);
    panel.resize(300, 700);
    panel.show();
    QTest::qWaitForWindowExposed(&panel);
    std::vector<double> plain, read, tree, click;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            QFile file(projectFile);
            file.open(QIODevice::ReadOnly);
            const QList<QByteArray> lines = file.readAll().split('\n');
            if (lines.size() < count)
                return 1;
        }
        plain.push_back(timer.nsecsElapsed() / 1e6);

        opened.Reset();
        QApplication::processEvents();
        // Read emits FilesChanged, which rebuilds the tree: read alone is the whole open minus
        // the rebuild timed after it.
        timer.restart();
        QObject::disconnect(&opened, nullptr, &panel, nullptr);
        if (!opened.Read(projectFile, &error))
            return 1;
        read.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        panel.Rebuild();
        panel.twManager->expandToDepth(0);
        panel.twManager->viewport()->repaint();
        tree.push_back(timer.nsecsElapsed() / 1e6);

        QString chosen;
        const auto connection = QObject::connect(&panel, &TPanelProject::FileOpened,
                                                 [&chosen](const QString& path) { chosen = path; });
        const QModelIndex leaf = LastLeaf(*panel.Model());
        timer.restart();
        panel.twManager->scrollTo(leaf);
        const QPoint at = panel.twManager->visualRect(leaf).center();
        QTest::mouseClick(panel.twManager->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(panel.twManager->viewport(), Qt::LeftButton, {}, at);
        click.push_back(timer.nsecsElapsed() / 1e6);
        QObject::disconnect(connection);
        if (chosen.isEmpty())
            return 1;
    }
    const double floor = Median(plain);
    std::printf("files=%d runs=%d\n", count, runs);
    std::printf("plain read of the list  %8.1f ms\n", floor);
    const auto line = [floor](const char* what, double ms) {
        std::printf("%-24s %8.1f ms  %6.1fx the plain read\n", what, ms, ms / floor);
    };
    line("project read", Median(read));
    line("tree built and shown", Median(tree));
    line("click on the last file", Median(click));
    line("open + tree + click", Median(read) + Median(tree) + Median(click));
    return 0;
}

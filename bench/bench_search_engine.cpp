// The search-in-files engine on its own: the same job runner as `tessary --search-in-files`, in a
// program that links only the core library. bench/search-in-files times it beside the real
// program, so that the engine's speed is seen apart from the loading of the window libraries.

#include "search/uFindReplaceCommand.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_search_engine JOBFILE\n");
        return 2;
    }
    QCoreApplication core(argc, argv);
    return RunSearchJobFile(QString::fromLocal8Bit(argv[1]), stdout, stderr);
}

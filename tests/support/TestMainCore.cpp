// Main of the test program of the logic alone: a QCoreApplication and nothing of the window
// system, with the folders, locale and code pages that IsolateTestProgram pins.

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid() || !IsolateTestProgram(home.path()))
        return 2;
    QCoreApplication app(argc, argv);
    return RunIsolatedTests(argc, argv);
}

// Main of the test programs of windows and widgets: a QApplication on the offscreen platform, with
// the folders, locale and code pages that IsolateTestProgram pins.

#include "support/TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid() || !IsolateTestProgram(home.path()))
        return 2;
    QApplication app(argc, argv);
    return RunIsolatedTests(argc, argv);
}

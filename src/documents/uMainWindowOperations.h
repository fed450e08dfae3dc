#pragma once

#include <QString>

// What the start-up command line, the hand-off receiver and the feature commands need of the main
// window, which implements it.
class TMainWindowOperations
{
public:
    virtual ~TMainWindowOperations() = default;
    // Opens the file as a document with the caret at column and line (-1 leaves it).
    virtual void OpenFileAt(const QString& fileName, int column, int line) = 0;
    virtual void NewUntitledPage() = 0;
    virtual void BringToFront() = 0;
    virtual void ChangeDirectory(const QString& folder) = 0;
    // Runs a script file named on a command line (an absolute path), as the script selector's
    // Run does.
    virtual void RunCommandLineScript(const QString& path) = 0;
};

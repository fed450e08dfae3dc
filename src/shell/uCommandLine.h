#pragma once

// The program's command line: which arguments are switches and which are file names, and what the
// first copy opens when its main window is first shown.
//
// Every absolute path begins with "/", so only an argument of one of the exact switch forms is a
// switch; anything else is a file name. The shell has already split and unquoted the arguments:
// each file-name argument names one file, and the files open in command-line order.
//
// A caret switch (column or line) applies to the next file named after it; caret switches after
// the last file apply to the last file, so "a.c +5" and "+5 a.c" both put a.c's caret on line 5.

#include "documents/uMainWindowOperations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class TArgumentKind {
    akFileName,
    akEmpty,         // skipped
    akPrint,         // "/p", "/P", "--print"
    akPrintPreview,  // "/pp", "/PP", "--print-preview"
    akThemes,        // "/i", "/I"
    akColumn,        // "/x:" + optional number (any letter case), "--column=N"
    akLine,          // "/y:" + optional number (any letter case), "--line=N", "+N"
    akUninstall,     // "/uninstallbrennsholt" among other arguments: ignored
    akHelp,          // "--help"
    akVersion,       // "--version"
    akSearchInFiles, // "--search-in-files": the next argument is a job file
    akRunScript,     // "--run-script": the next argument is a script file
    akEndOfSwitches, // "--": every later argument is a file name
    akWrongSwitch,   // any other argument beginning with "--"
};

struct TArgument {
    TArgumentKind Kind = TArgumentKind::akFileName;
    // The column or line of a caret switch; -1 when it carries no number or one out of range.
    int Number = -1;
};

TArgument ClassifyArgument(const QString& argument);

// The first of "/p", "/pp" and "/i" on the command line. These act once their commands exist.
enum class TStartupAction { saNone, saPrint, saPrintPreview, saThemes };

struct TOpenRequest {
    QString FileName; // empty: a new untitled page
    int Column = -1;  // 1-based; -1 for none
    int Line = -1;    // 1-based; -1 for none
    bool operator==(const TOpenRequest& other) const = default;
};

struct TCommandLine {
    QList<TOpenRequest> Files; // in command-line order, names as given
    // Caret switches of a command line that names no file: they apply to the page that is active
    // after the start-up opens.
    int Column = -1;
    int Line = -1;
    TStartupAction Action = TStartupAction::saNone;
    bool Help = false;
    bool Version = false;
    // "--search-in-files JOBFILE": run the job without a window; no file may be named besides.
    bool SearchInFiles = false;
    QString SearchJobFile;
    // "--run-script FILE": the script runs once the files are open, as if chosen in the
    // selector; empty for none.
    QString ScriptFile;
    QString Error; // the first wrong switch as a one-line message; empty when there is none
};

// Arguments without the program path.
TCommandLine ParseCommandLine(const QStringList& arguments);
// Exactly one argument, "/uninstallbrennsholt" in exactly that case.
bool IsUninstallCommandLine(const QStringList& arguments);
QString CommandLineHelpText();
QString CommandLineVersionText();

// The absolute, lexically cleaned form of name, relative names taken against folder.
QString ResolveFileName(const QString& name, const QString& folder);
// Creates an empty file when nothing of that name exists: permissions as for any new file (the
// umask applies), never truncating or replacing anything, never following a symlink. Returns
// false when nothing was created; the open that follows reports why.
bool CreateEmptyFileIfMissing(const QString& fileName);

// Opens what the first copy's command line asks for: each named file in order (a missing one
// created empty first), else the files of the last session when openLastFile is on, else a new
// untitled page. The start-up action is left to the caller.
void RunStartupCommandLine(const TCommandLine& commandLine, TMainWindowOperations& window,
                           bool openLastFile,
                           const std::function<QStringList()>& readLastOpenFiles);

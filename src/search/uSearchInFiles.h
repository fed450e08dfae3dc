#pragma once

// What the Search in Files and Replace in Files commands hand to the engine and show from it:
// the job description their dialogs write, the texts of the progress dialog and of the closing
// summary, and the position a result line points at.

#include "search/uFindReplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The choices of a search-in-files dialog, as its controls hold them.
struct TSearchInFilesChoice {
    QString FindText;
    bool Replace = false; // a Replace in Files run
    QString ReplaceText;
    bool MatchCase = false;
    QString FileFilter;
    bool Recurse = false;
    bool WholeWords = false;
    bool RegExp = false;
    bool SkipBinary = false;
    bool SkipBakFiles = false;
    bool OpenedFiles = false; // the open files' box is enabled and checked
    bool InFolders = false;
    QStringList OpenFiles; // the open pages' files that exist, in page order
    QStringList Folders;   // the folder list, in list order
};

// The job description of a choice: [main], [files] and [dirs], one "key=value" line each.
QByteArray SearchInFilesJobText(const TSearchInFilesChoice& choice);

// "Search for: "text"": the header of the progress dialog and the caption of the results panel.
QString SearchHeaderCaption(const QString& findText);
// "Found N total matches in M file(s)".
QString SearchProgressText(const TSearchCounters& counters);
// The message shown when a run's progress dialog goes away.
QString SearchSummaryText(const QString& findText, const TSearchCounters& counters);

// Where a result line points: the file before its first " [", and the line and column of the
// "[line, column] "" part when it has one (a part that is not a number reads 0).
struct TResultLocation {
    QString FileName;
    bool HasPosition = false;
    int Line = 0;
    int Column = 0;
};
// nullopt for an empty line and for one without " [" (a separator, an error text).
std::optional<TResultLocation> ParseResultLine(const QString& line);

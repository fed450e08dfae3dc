#pragma once

// The job description of a search in files: what a run is asked to do, and its text form.

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a search-in-files run is asked to do. The text form is an INI-style job description:
// sections [main], [files] and [dirs]; see ReadSearchJob.
struct TSearchJob {
    QString FindText;
    QString ReplaceText;
    bool DoReplace = false;
    bool MatchCase = false;
    bool WholeWords = false;
    bool RegExp = false;
    bool Recurse = false;
    QString FileFilter = QStringLiteral("*.*");
    bool DispLines = false;
    bool MatchCount = false;
    bool CheckBinary = false;
    bool SkipBinary = false;
    bool ForceBakFiles = false;
    bool Backup = true;
    bool EscapeSeq = false;
    int Idle = 0; // milliseconds before each file
    QStringList Files;
    QStringList Dirs;
    bool operator==(const TSearchJob&) const = default;
};

// Reads a job description (UTF-8). Lines "key=value" under "[section]" headers; blank lines and
// lines starting with ";" are skipped; keys and values are trimmed; section and key names ignore
// letter case and the last of equal names counts. Integers are decimal or "0x" hexadecimal, a
// boolean is an integer that is not 0; a value that is not a number gives the default. A missing
// "replacetext" is the find text. The file and folder lists take the entries "1" to "count" + 1
// that are present and not empty.
//
// After reading, every ";" of the filter becomes ", "; a replace job with a find text always
// checks for and skips binary files (a file with a zero byte is never rewritten), and a replace
// job without a find text is a plain search.
//
// hasMain (when given) tells whether the text had a [main] section at all.
TSearchJob ReadSearchJob(const QByteArray& text, bool* hasMain = nullptr);
// The job as a description that ReadSearchJob reads back to the same job.
QByteArray WriteSearchJob(const TSearchJob& job);

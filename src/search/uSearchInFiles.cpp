/*
 * Builds the texts that pass between the search-in-files dialogs, the job engine and the results
 * panel. A dialog's choices become the [main], [files] and [dirs] job description as key=value
 * lines with UTF-8 values. Counters are formatted for the progress and summary texts, and
 * ParseResultLine reads a file name and position back out of one result line.
 */
#include "search/uSearchInFiles.h"

#include "base/uLanguage.h"

namespace
{
void AddLine(QByteArray& text, const char* key, const QString& value)
{
    text += key;
    text += '=';
    text += value.toUtf8();
    text += '\n';
}

void AddFlag(QByteArray& text, const char* key, bool on)
{
    AddLine(text, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Entries are keyed 1, 2, 3 in list order and the count line comes after them; an empty list still
// writes count=0.
void AddList(QByteArray& text, const QStringList& entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        AddLine(text, QByteArray::number(i + 1).constData(), entries[i]);
    AddLine(text, "count", QString::number(entries.size()));
}

// Anything that does not parse as an int after trimming, an empty string included, reads as 0.
int NumberOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
} // namespace

QByteArray SearchInFilesJobText(const TSearchInFilesChoice& choice)
{
    QByteArray text = "[main]\n";
    AddLine(text, "findtext", choice.FindText);
    // The replace text and the doreplace key are written only for a Replace in Files run, so a
    // plain search leaves them to the reader's defaults.
    if (choice.Replace) {
        AddLine(text, "replacetext", choice.ReplaceText);
        AddFlag(text, "doreplace", true);
    }
    AddFlag(text, "matchcase", choice.MatchCase);
    AddLine(text, "filefilter", choice.FileFilter);
    AddFlag(text, "recurse", choice.Recurse);
    AddFlag(text, "wholewords", choice.WholeWords);
    AddFlag(text, "regexp", choice.RegExp);
    AddFlag(text, "displines", true);
    AddFlag(text, "skipbinary", choice.SkipBinary);
    // The dialog's skip option is stored inverted: SkipBakFiles true writes forcebakfiles=0.
    AddFlag(text, "forcebakfiles", !choice.SkipBakFiles);
    text += "[files]\n";
    // An unchecked source still writes its section, with count=0.
    AddList(text, choice.OpenedFiles ? choice.OpenFiles : QStringList());
    text += "[dirs]\n";
    AddList(text, choice.InFolders ? choice.Folders : QStringList());
    return text;
}

QString SearchHeaderCaption(const QString& findText)
{
    QString label = LanguageText(238);
    // Dots, ampersands and colons are removed before ": " is appended, so a label "Fi&nd..." gives
    // a caption beginning "Find: ".
    label.remove(QLatin1Char('.')).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    return label + QStringLiteral(": \"") + findText + QLatin1Char('"');
}

QString SearchProgressText(const TSearchCounters& counters)
{
    return QStringLiteral("Found %1 total matches in %2 file(s)")
        .arg(counters.Matches)
        .arg(counters.FilesWithMatches);
}

QString SearchSummaryText(const QString& findText, const TSearchCounters& counters)
{
    return QStringLiteral("Find Text is \"%1\".\n\nFound %2 total matches in %3 file(s).\n"
                          "Ready, searched %4 files in %5 second(s).")
        .arg(findText)
        .arg(counters.Matches)
        .arg(counters.FilesWithMatches)
        .arg(counters.FilesSearched)
        .arg(counters.ElapsedSeconds);
}

std::optional<TResultLocation> ParseResultLine(const QString& line)
{
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const qsizetype bracket = line.indexOf(QStringLiteral(" ["));
    if (bracket < 0)
        return std::nullopt;
    TResultLocation location;
    location.FileName = line.left(bracket);
    const QString rest = line.mid(bracket + 2);
    const qsizetype end = rest.indexOf(QStringLiteral("] \""));
    // A line with " [" but no "] "" still yields a file name, with HasPosition left false.
    if (end < 0)
        return location;
    const QString position = rest.left(end);
    const qsizetype comma = position.indexOf(QStringLiteral(", "));
    location.HasPosition = true;
    location.Line = NumberOrZero(comma < 0 ? position : position.left(comma));
    location.Column = comma < 0 ? 0 : NumberOrZero(position.mid(comma + 2));
    return location;
}

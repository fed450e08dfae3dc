/*
 * Keeps three kinds of per-user bookkeeping: caret positions in a text file of "*"-separated
 * lines, the recent-files list in the settings store, and the list of files open at the last exit.
 * THistory keeps no lines in memory: StorePosition reads the whole file, parses it, drops every
 * entry with the file's key, appends a freshly formatted line and writes the whole file back.
 * RestorePosition parses the same file, finds the key and reads each numeric field with a range
 * check. TRecentFiles holds its list in memory; Load and Save move it through a TRegistry opened
 * over a TSettingsStore, as the values MRU1 to MRU12.
 */
#include "documents/uHistory.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"
#include "base/uUtils.h"
#include "documents/uCharsetIndex.h"
#include "platform/uFileIdentity.h"
#include "platform/uSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace
{

// Keys and stored highlighter names are kept free of this character, so a written line always
// splits into exactly seven pieces.
const QChar cFieldSeparator = QLatin1Char('*');
constexpr int cFieldCount = 7;
// Styles 0 to 2 are accepted; anything larger reads back as 0.
constexpr int cMaxLineBreakStyle = 2;

// Both CR and LF are checked, because either one would end a stored line early in these line-based
// files.
bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A relative name is resolved against the current directory and then cleaned, so "docs/../a.txt"
// run from /home/u becomes "/home/u/a.txt". Links are not resolved, so two names of one file give
// two keys.
QString AbsolutePath(const QString& name)
{
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

// A number field: 0 when it is not a number or lies outside [0, max].
int ReadField(const QString& piece, int max)
{
    bool ok = false;
    const int value = piece.toInt(&ok);
    return ok && value >= 0 && value <= max ? value : 0;
}

struct THistoryLine {
    QString Line;       // as read
    QStringList Fields; // the seven trimmed fields
};

// Splits a line into seven fields. Blanks around fields are trimmed and empty pieces dropped, but a
// line of exactly seven pieces keeps them all, so an empty highlighter name does not shift the
// fields after it. Anything else (too few pieces, or more: junk, or a path holding "*") is
// malformed.
bool ParseHistoryLine(const QString& line, THistoryLine& parsed)
{
    // A separator index of -1 means there is no "*" at all, and 0 means the line starts with one.
    // Together with the blank check, this rejects any line whose path is empty before it is split.
    const qsizetype separator = line.indexOf(cFieldSeparator);
    if (separator <= 0 || line.left(separator).trimmed().isEmpty())
        return false;
    QStringList pieces = line.split(cFieldSeparator);
    for (QString& piece : pieces)
        piece = piece.trimmed();
    // Dropping the empty pieces can rescue an extra trailing separator: "/a*1*2*3*HL*0*1*" splits
    // into eight pieces and becomes seven once the empty last piece is removed.
    if (pieces.size() != cFieldCount) {
        pieces.removeAll(QString());
        if (pieces.size() != cFieldCount)
            return false;
    }
    // The raw line is kept so that untouched entries are written back byte for byte, and so that
    // FindEntry can match against it.
    parsed.Line = line;
    parsed.Fields = pieces;
    return true;
}

QList<THistoryLine> ParseHistoryLines(const QStringList& lines)
{
    QList<THistoryLine> parsed;
    for (const QString& line : lines) {
        THistoryLine entry;
        if (ParseHistoryLine(line, entry))
            parsed.append(entry);
    }
    return parsed;
}

// A valid line's path holds no "*" and neither does a key, so a key followed by "*" at the start
// of a line is the whole path: a field that looks like a path is never taken for the key.
int FindEntry(const QString& key, const QList<THistoryLine>& entries)
{
    // The lines are built one for one from the entries, so the index returned for a line is also
    // the index of its entry.
    QStringList lines;
    lines.reserve(entries.size());
    for (const THistoryLine& entry : entries)
        lines.append(entry.Line);
    return FindMarkedItem(key, lines);
}

QString FormatHistoryLine(const QString& key, const THistoryRecord& record)
{
    // A name that would break the line is not stored; restoring then leaves the highlighter alone.
    QString highlighter = record.HighlighterName;
    if (highlighter.contains(cFieldSeparator) || HasLineBreak(highlighter))
        highlighter.clear();
    return QStringLiteral("%1*%2*%3*%4*%5*%6*%7")
        .arg(key, QString::number(record.CaretX), QString::number(record.CaretY),
             QString::number(record.TopLine), highlighter, QString::number(record.Charset),
             QString::number(record.LineBreakStyle));
}

QString DataFile(const QString& path, const char* name)
{
    // The default name is joined directly to the folder string, with no separator added here; a
    // non-empty path is used exactly as given.
    return path.isEmpty() ? UserDataFolder() + QLatin1String(name) : path;
}

} // namespace

QString HistoryFilePath()
{
    return UserDataFolder() + QLatin1String(cHistoryFile);
}

THistory::THistory(bool savePos, const QString& filePath)
    : m_savePos(savePos)
    , m_filePath(filePath)
{
}

QString THistory::FilePath() const
{
    return DataFile(m_filePath, cHistoryFile);
}

QString THistory::HistoryKey(const QString& fileName)
{
    // A name holding the separator or a line break could not be written and found again, so it
    // gets no key at all.
    if (fileName.isEmpty() || fileName.contains(cFieldSeparator) || HasLineBreak(fileName))
        return {};
    return AbsolutePath(fileName);
}

bool THistory::StorePosition(const THistoryRecord& record) const
{
    if (!m_savePos)
        return false;
    const QString key = HistoryKey(record.FileName);
    if (key.isEmpty())
        return false;

    const QString path = FilePath();
    QStringList lines;
    // When the file is missing, the list starts empty and only the folder is made. A failed read
    // returns before any write, which leaves the file as it was.
    if (QFileInfo::exists(path)) {
        bool ok = false;
        lines = ReadProgramTextLines(path, &ok);
        if (!ok)
            return false;
    } else if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }

    // Malformed lines are dropped here: they could never be found again.
    QList<THistoryLine> entries = ParseHistoryLines(lines);
    // Each search starts again after a removal because the indices shift; every entry with this
    // key goes, not only the first.
    for (int index = FindEntry(key, entries); index >= 0; index = FindEntry(key, entries))
        entries.removeAt(index);

    QStringList result;
    result.reserve(entries.size() + 1);
    for (const THistoryLine& entry : entries)
        result.append(entry.Line);
    result.append(FormatHistoryLine(key, record));
    // The oldest lines are at the front and the new entry is last, so with 30 kept entries plus
    // the new one, exactly one line is dropped from the front.
    while (result.size() > cHistoryMaxEntries)
        result.removeFirst();
    return WriteProgramTextLines(path, result);
}

bool THistory::RestorePosition(const QString& fileName, THistoryRecord& out) const
{
    if (!m_savePos)
        return false;
    const QString key = HistoryKey(fileName);
    // A file that no longer exists is not restored, even when an entry for it is present.
    if (key.isEmpty() || !QFileInfo::exists(key))
        return false;

    bool ok = false;
    const QList<THistoryLine> entries = ParseHistoryLines(ReadProgramTextLines(FilePath(), &ok));
    if (!ok)
        return false;
    const int index = FindEntry(key, entries);
    if (index < 0)
        return false;

    // Field 0 is the key; ParseHistoryLines keeps only lines with seven fields, so indices 1 to 6
    // are always present.
    const QStringList& fields = entries[index].Fields;
    out.FileName = key;
    out.CaretX = ReadField(fields[1], INT_MAX);
    out.CaretY = ReadField(fields[2], INT_MAX);
    out.TopLine = ReadField(fields[3], INT_MAX);
    // The name is copied unchecked and may be empty; mapping it to a scheme is left to the caller.
    out.HighlighterName = fields[4];
    out.Charset = ReadField(fields[5], CharsetIndexEnd() - 1);
    out.LineBreakStyle = ReadField(fields[6], cMaxLineBreakStyle);
    return true;
}

void TRecentFiles::Add(const QString& name)
{
    if (name.trimmed().isEmpty())
        return;
    const QString absolute = AbsolutePath(name);
    // The identity is computed once. Each existing item is then compared by exact path or by
    // identity, so a link and its target collapse into the new entry.
    const TFileIdentity identity = FileIdentityOf(absolute);
    m_items.removeIf(
        [&](const QString& item) { return item == absolute || FileIdentityOf(item) == identity; });
    m_items.prepend(absolute);
    while (m_items.size() > cMaxRecentFiles)
        m_items.removeLast();
}

// The exact name is tried first; only when nothing matched is the absolute form tried.
bool TRecentFiles::Remove(const QString& name)
{
    if (m_items.removeAll(name) > 0)
        return true;
    return !name.isEmpty() && m_items.removeAll(AbsolutePath(name)) > 0;
}

namespace
{
QString RecentFilesKey()
{
    return SettingsRoot() + QStringLiteral("Files\\");
}
QString RecentValueName(int position)
{
    return QStringLiteral("MRU%1").arg(position);
}
} // namespace

void TRecentFiles::Load(TSettingsStore& store)
{
    m_items.clear();
    TRegistry registry(store);
    if (!registry.OpenKeyReadOnly(RecentFilesKey()))
        return;
    // Positions are read one by one. A missing value, or a read that throws ERegistryError, skips
    // only that position, and later entries close up the gap.
    for (int position = 1; position <= cMaxRecentFiles; ++position) {
        QString name;
        try {
            if (!registry.ValueExists(RecentValueName(position)))
                continue;
            name = registry.ReadString(RecentValueName(position));
        } catch (const ERegistryError&) {
            continue;
        }
        // IsSameFile drops a later value naming a file that is already listed, so the first
        // position wins.
        if (!name.isEmpty() &&
            std::none_of(m_items.cbegin(), m_items.cend(),
                         [&](const QString& item) { return IsSameFile(item, name); }))
            m_items.append(name);
    }
    registry.CloseKey();
}

void TRecentFiles::Load()
{
    Load(TSettingsStore::Instance());
}

bool TRecentFiles::Save(TSettingsStore& store) const
{
    TRegistry registry(store);
    if (!registry.OpenKey(RecentFilesKey(), true))
        return false;
    bool written = true;
    try {
        // Positions beyond the current count are deleted, so entries from an earlier, longer list
        // do not come back on the next Load.
        for (int position = 1; position <= cMaxRecentFiles; ++position) {
            if (position <= m_items.size())
                registry.WriteString(RecentValueName(position), m_items[position - 1]);
            else
                registry.DeleteValue(RecentValueName(position));
        }
    } catch (const ERegistryError&) {
        // An exception stops the loop, leaving later positions as they were; the key is still
        // closed below.
        written = false;
    }
    registry.CloseKey();
    // Because of the short-circuit, Flush is not called when a write has already failed.
    return written && store.Flush();
}

bool TRecentFiles::Save() const
{
    return Save(TSettingsStore::Instance());
}

QString LastOpenFilePath()
{
    return UserDataFolder() + QLatin1String(cLastOpenFile);
}

QStringList ReadLastOpenFiles(const QString& path)
{
    QStringList files;
    const QStringList lines = ReadProgramTextLines(DataFile(path, cLastOpenFile));
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            files.append(line);
    return files;
}

bool WriteLastOpenFiles(const QStringList& files, const QString& path)
{
    const QString target = DataFile(path, cLastOpenFile);
    // The folder must already exist; this function never creates it.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return false;
    QStringList lines;
    for (const QString& file : files)
        if (!file.trimmed().isEmpty() && !HasLineBreak(file))
            lines.append(file);
    return WriteProgramTextLines(target, lines);
}

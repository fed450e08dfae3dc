#pragma once

// What the program remembers about the user's work across runs: the position history of recently
// edited files ("history.data"), the recent-files list (stored under "Files\") and the files open
// at the last exit ("lastopen.lst").
//
// Paths keep their letter case: /tmp/a.txt and /tmp/A.txt are two files. The history compares
// paths exactly; the recent-files list knows a file by what it is (TFileIdentity), so a link and
// its target make one entry.

#include <QString>
#include <QStringList>

class TSettingsStore;

// One line of the position history: where the user was in a text page and how it was shown.
struct THistoryRecord {
    QString FileName;        // full path; empty for an untitled page
    int CaretX = 0;          // caret column, 1-based
    int CaretY = 0;          // caret line, 1-based
    int TopLine = 0;         // first visible line
    QString HighlighterName; // scheme name; the caller maps it to a scheme (none when unknown)
    int Charset = 0;         // charset index (uCharsetIndex.h)
    int LineBreakStyle = 0;  // 0 DOS, 1 Unix, 2 Mac
};

// The position history file: at most cHistoryMaxEntries lines, oldest first, each
// "path*caretX*caretY*topLine*highlighter*charset*lineBreak". The file is read and written in full
// on every call; nothing stays in memory. Every failure (unreadable or unwritable file, malformed
// lines) is silent: the history is bookkeeping and never stops the user's work.
class THistory
{
public:
    static constexpr int cHistoryMaxEntries = 30;

    // savePos is the general option "SavePos": when off, nothing is stored or restored.
    // filePath defaults to "history.data" in the user data folder, resolved on every call.
    explicit THistory(bool savePos = true, const QString& filePath = {});

    bool SavePos() const { return m_savePos; }
    void SetSavePos(bool savePos) { m_savePos = savePos; }
    QString FilePath() const;

    // Replaces the file's entry with the record, as the newest line, and drops the oldest lines
    // beyond the limit. Creates the data folder when needed. Returns true when the file was
    // written; false for an untitled record, "SavePos" off, a path the file cannot hold, or a
    // failed read or write (the file is then left as it was).
    bool StorePosition(const THistoryRecord& record) const;
    // Finds the entry of an existing file and fills out (FileName included). A field that is not a
    // number, or a charset or line-break style out of range, reads 0. Returns false, leaving out
    // untouched, when "SavePos" is off, the name is empty, the file does not exist, or there is no
    // well-formed entry.
    bool RestorePosition(const QString& fileName, THistoryRecord& out) const;

    // The key of a file in the history: its absolute, cleaned path; empty when the file cannot have
    // an entry (untitled, or a path holding the field separator "*" or a line break).
    static QString HistoryKey(const QString& fileName);

private:
    bool m_savePos;
    QString m_filePath;
};

// The path of "history.data" in the user data folder.
QString HistoryFilePath();

// The recent files and projects, most recent first, as shown under File > Reopen. At most
// cMaxRecentFiles entries are kept, in memory as in the store, so the menu shows in this session
// what it will show after a restart.
class TRecentFiles
{
public:
    static constexpr int cMaxRecentFiles = 12;

    const QStringList& Items() const { return m_items; }
    int Count() const { return m_items.size(); }

    // Makes the name absolute and puts it on top; an entry of the same file (the same name, or
    // another name of it: a link, another spelling) gives way to it, and the oldest entry beyond
    // the limit falls off. Empty names are ignored.
    void Add(const QString& name);
    // Deletes the entry equal to the name (or to its absolute form). Returns whether one was found.
    bool Remove(const QString& name);
    void Clear() { m_items.clear(); }

    // Replaces the list with the values "MRU1" to "MRU12" of the subkey "Files\" under the settings
    // root, in order; missing, empty and non-string values are skipped, and so is a value that
    // names a file listed already.
    void Load(TSettingsStore& store);
    void Load();
    // Writes the entries as "MRU1" upwards and deletes the values of positions without an entry.
    // Returns false when the key cannot be opened or written.
    bool Save(TSettingsStore& store) const;
    bool Save() const;

private:
    QStringList m_items;
};

// The path of "lastopen.lst" in the user data folder.
QString LastOpenFilePath();
// The files open at the last exit, one full name per line; blank lines are skipped. A missing or
// unreadable file gives an empty list. path defaults to LastOpenFilePath().
QStringList ReadLastOpenFiles(const QString& path = {});
// Writes the list atomically; empty names and names holding a line break are left out. Does not
// create the data folder: before it exists the write fails and returns false.
bool WriteLastOpenFiles(const QStringList& files, const QString& path = {});

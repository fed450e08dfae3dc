#pragma once

// The file set of a search in files: file masks, mask lists and the folder walk that reports
// every file whose name matches.
//
// Masks: "*" matches any run of characters, "?" one character, "[...]" one character of a set
// ("[!...]" one not in it, "a-z" a range); anything else matches itself. File names on Linux are
// case-sensitive, so a mask compares characters exactly ("*.TXT" does not take notes.txt).
// Characters are Unicode code points, so "?" takes one character of a UTF-8 name, not one byte.

#include <QDateTime>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

// Raised for a mask that cannot be compiled; the message names the mask and the position.
class EMaskError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TMask
{
public:
    // Throws EMaskError "'<mask>' is an invalid mask at (<1-based position>)".
    explicit TMask(const QString& mask);
    bool Matches(const QString& name) const;

    // More wildcard states than this in one mask is an error.
    static constexpr int cMaxWildcards = 30;

private:
    enum class TKind { Literal, AnyChar, Set };
    struct TState {
        bool AfterStar = false;
        TKind Kind = TKind::Literal;
        char32_t Char = 0; // a literal; 0 is the end of the name
        bool Negate = false;
        std::vector<std::pair<char32_t, char32_t>> Ranges; // a set, inclusive ranges
        bool Fits(char32_t c) const;
    };
    std::vector<TState> m_states;
};

// A mask list: a name matches when any of its masks matches.
class TMaskList
{
public:
    TMaskList() = default;
    // Parses "a, b,c": "," separates masks, leading and trailing spaces of each mask are dropped,
    // and an empty mask is kept (it matches only the empty name). Throws EMaskError.
    explicit TMaskList(const QString& text);
    bool Matches(const QString& name) const;
    qsizetype Count() const { return qsizetype(m_masks.size()); }

private:
    std::vector<TMask> m_masks;
};

// One found file. Path is the folder, ending in "/".
struct TFilePack {
    QString Name;
    QDateTime Time;
    qint64 Size = 0;
    QString Path;
};

// Walks one folder (and, with DoRecursive, its subfolders, depth first, interleaved with the files
// in the order the file system lists them) and reports every regular file whose name matches
// FileMask. Hidden entries are included. A folder that cannot be listed yields nothing and the
// walk goes on. A folder reached again through a symbolic link on the way down is not walked a
// second time, so a link loop ends. Only regular files (or links to them) are reported: a pipe or
// a device would block or never end when read. The temporary files of saves in progress or
// interrupted (IsSaveTemporaryName) are never reported; with RemoveStaleTemporaries the walk
// deletes those whose save is over (RemoveStaleSaveTemporary).
class TSearchFolders
{
public:
    QString FileMask() const { return m_fileMask; }
    void SetFileMask(const QString& mask) { m_fileMask = mask; }
    QString ScanDir() const { return m_scanDir; }
    void SetScanDir(const QString& folder) { m_scanDir = folder; }
    bool DoRecursive() const { return m_doRecursive; }
    void SetDoRecursive(bool on) { m_doRecursive = on; }
    // Records every found file in FoundFiles() and reports it through OnUpdateProc.
    bool UpdateList() const { return m_updateList; }
    void SetUpdateList(bool on) { m_updateList = on; }
    // When set and true, the walk ends at the next folder entry.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    bool RemoveStaleTemporaries() const { return m_removeStale; }
    void SetRemoveStaleTemporaries(bool on) { m_removeStale = on; }

    // Before each folder is listed: the folder, files found so far, their total size.
    std::function<void(const QString& folder, qint64 countFiles, qint64 sizeOfFiles)> OnProcess;
    // Once when a scan ends.
    std::function<void(qint64 countFiles, qint64 sizeOfFiles)> OnChanged;
    // For each matching file, with its full path.
    std::function<void(const QString& fileName)> OnUpdateProc;
    // For each folder that could not be listed (ScanDir included), with its path and the errno
    // value; the walk goes on without it.
    std::function<void(const QString& folder, int error)> OnFolderError;

    void Clear();
    // Walks ScanDir. Throws EMaskError (before anything is listed) for an invalid FileMask.
    void Scan();

    qint64 CountFiles() const { return m_countFiles; }
    qint64 SizeOfFiles() const { return m_sizeOfFiles; }
    const QList<TFilePack>& FoundFiles() const { return m_found; }

private:
    struct TFolderId {
        quint64 Device;
        quint64 Inode;
        bool operator==(const TFolderId&) const = default;
    };
    void Walk(const QString& folder, std::vector<TFolderId>& ancestors);
    bool Stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    QString m_fileMask = QStringLiteral("*");
    QString m_scanDir = QStringLiteral("/");
    bool m_doRecursive = true;
    bool m_updateList = true;
    bool m_removeStale = false;
    const std::atomic<bool>* m_stop = nullptr;
    TMaskList m_masks;
    qint64 m_countFiles = 0;
    qint64 m_sizeOfFiles = 0;
    QList<TFilePack> m_found;
};

// The folder with a trailing "/" (unchanged when it has one).
QString IncludeTrailingSlash(const QString& folder);

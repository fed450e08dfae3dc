#pragma once

// Crash-safe saving of the user's files.
//
// The new content goes to a temporary file in the target's folder (private, 0600, unpredictable
// name), is flushed to disk, takes the target's permissions and owner, and is renamed over the
// target; the folder is flushed last. A crash, a kill or a full disk at any moment leaves the
// target either whole and old or whole and new.
//
// A symbolic link is saved through to the file it points to (the link stays a link). A target
// with several hard links, or one whose owner or group the rename would change, is written in
// place instead, after a backup copy of its old content; a failure then copies the old content
// back, and only when even that fails the backup is kept and named in the error (a crash in the
// middle of such a write leaves it too, as ".<name>.tessary-backup.XXXXXX" beside the file, and
// nothing removes it: it holds the user's data). The same happens,
// with the staging files in the temporary folder, when the target's folder refuses new files but
// the target itself is writable.
//
// Leftovers: a temporary file is locked (flock) by its writer for as long as the save runs. A
// killed save leaves its file behind; the next save of the same target removes every leftover of
// that target whose lock is free, so at most the one of the last interrupted save exists at a time,
// and a search in files that walks the folder removes them too (RemoveStaleSaveTemporary).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TFileWriter
{
public:
    explicit TFileWriter(const QString& fileName);
    ~TFileWriter(); // discards the temporary file unless Commit succeeded
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // The permission bits the file gets. Without a call, an existing target keeps its own and a
    // new file gets 0666 less the umask. Call before Commit.
    void SetFileMode(unsigned mode);

    // Resolves links, checks the target, removes stale leftovers and creates the temporary file.
    bool Open();
    bool Write(QByteArrayView bytes);
    // Makes the bytes written the target's content. On failure the target is unchanged (or, in
    // place, restored) and the temporary file is gone.
    bool Commit();
    // Drops what was written; the target is untouched.
    void Discard();

    // Why the last step failed, with the path and the system's reason.
    QString ErrorString() const { return m_error; }
    // The file that is written: the name with symbolic links resolved (set by Open).
    QString TargetPath() const { return m_target; }
    // Whether Commit writes into the existing file rather than renaming over it (set by Open).
    bool WritesInPlace() const { return m_inPlace; }

private:
    bool Fail(const QString& what, const QString& path, int error);
    bool FlushBuffer();
    bool CreateTemporary(const QString& folder);
    bool CommitByRename();
    bool CommitInPlace();

    QString m_fileName;
    QString m_target;
    QString m_tempPath;
    QString m_error;
    QByteArray m_buffer;
    int m_fd = -1;
    bool m_exists = false;
    bool m_inPlace = false;
    bool m_committed = false;
    bool m_hasMode = false;
    unsigned m_mode = 0;
    // The existing target's state, read by Open.
    unsigned m_targetMode = 0;
    unsigned m_targetUid = 0;
    unsigned m_targetGid = 0;
};

// The system's message for an errno value.
QString SystemErrorText(int error);

// Writes bytes to fileName through TFileWriter. On failure error (when given) says why.
bool WriteFileSafely(const QString& fileName, QByteArrayView bytes, QString* error = nullptr);

// The name of the ".bak" copy: the extension replaced by ".bak" (a.txt gives a.bak, a.tar.gz gives
// a.tar.bak), ".bak" appended to a name without one (notes gives notes.bak, .bashrc gives
// .bashrc.bak).
QString BackupFileName(const QString& fileName);
// Copies source to backup (through TFileWriter, so a crash never leaves a half copy); the copy gets
// the source's permissions. The source itself is never moved or changed.
bool MakeBackupCopy(const QString& source, const QString& backup, QString* error = nullptr);

// Whether an existing file counts as read-only for this process: no write permission for us. For
// root, who may write anything, a file without any write permission bit counts as read-only.
bool IsReadOnlyFile(const QString& fileName);

// The leftovers of interrupted saves of fileName (their writers are gone); for tests and tools.
QStringList StaleTemporaryFiles(const QString& fileName);

// Whether a file name (without its folder) has the form of a save's temporary file,
// ".<name>.tessary-save.XXXXXX". Backups of in-place writes have another form: they hold the
// user's data and are never removed.
bool IsSaveTemporaryName(QByteArrayView name);
// Removes fileName when it is the leftover of an interrupted save: a save's temporary name, a
// regular file of ours that still has the private mode (0600) it has until its commit, and no
// writer holding its lock. Returns whether it was removed. For tools that walk folders.
bool RemoveStaleSaveTemporary(const QString& fileName);

#pragma once

// Which file a name stands for.
//
// Many names can reach one file: a relative and an absolute name, a symbolic link, a hard link.
// A file that exists is known by its device and inode (links followed); a name that reaches no
// file is known by its cleaned absolute form, so two spellings of a file still to be created are
// one file too. Letter case counts: /tmp/A.txt and /tmp/a.txt are two files.

#include <QString>

struct TFileIdentity {
    bool Exists = false;
    quint64 Device = 0; // Exists
    quint64 Inode = 0;  // Exists
    QString Path;       // !Exists: the cleaned absolute name
    bool operator==(const TFileIdentity& other) const = default;
};

// The identity of a name as the file system shows it now; relative names count from the current
// folder. An empty name has an empty identity that equals nothing but another empty one.
TFileIdentity FileIdentityOf(const QString& fileName);
// Whether both names reach the same file (equal names always do).
bool IsSameFile(const QString& first, const QString& second);

// The absolute form of a name: joined to the current folder when relative, "." and ".." taken
// out (".." above the root stays at the root), a trailing "/" kept. Nothing is looked up.
QString CleanAbsolutePath(const QString& fileName);

// What a file looked like at one moment: enough to tell later whether it changed since (a save by
// another program changes its size or its modification time).
struct TFileStamp {
    bool Exists = false;
    qint64 Size = 0;       // Exists
    qint64 ModifiedNs = 0; // Exists: nanoseconds since the epoch
    bool operator==(const TFileStamp& other) const = default;
};

// The stamp of the file a name reaches now (links followed); one that does not exist for an
// empty name, a missing file or one that cannot be looked at.
TFileStamp FileStampOf(const QString& fileName);

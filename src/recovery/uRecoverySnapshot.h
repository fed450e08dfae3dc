#pragma once

// One snapshot of an unsaved page, as a file of the recovery folder.
//
// The file holds a first line naming the format, a header of one JSON line (what the page was:
// its file or untitled number, how it writes its text, its caret, the file's stamp when the page
// last read or wrote it, the time of the last edit), the page's text as UTF-8 bytes, and a last
// line with the CRC-32 of everything before it. A file that was cut short or changed in any
// byte fails its check as a whole: a snapshot is restored completely or not at all.

#include "documents/uPageSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

struct TTextSnapshot {
    TTextPageState State;
    int UntitledNumber = 0; // the number the page had, for an untitled page
    qint64 EditedMs = 0;    // the time of the last edit, milliseconds since the epoch
    QByteArray Text;        // the page's text, UTF-8
    bool operator==(const TTextSnapshot&) const = default;
};

// The file's bytes: SnapshotHead, the text, SnapshotTail. Written in three pieces, so that the
// text is never copied once more for them.
QByteArray SnapshotHead(const TTextSnapshot& snapshot);
QByteArray SnapshotTail(QByteArrayView head, QByteArrayView text);
QByteArray EncodeSnapshot(const TTextSnapshot& snapshot);

// Reads a snapshot file's bytes. Nothing, with the reason in error, when they are not a complete,
// unchanged snapshot of this format.
std::optional<TTextSnapshot> DecodeSnapshot(QByteArrayView bytes, QString* error = nullptr);
// Reads and checks a snapshot file. Nothing, with the reason (the system's, or what is wrong
// with the file) in error.
std::optional<TTextSnapshot> ReadSnapshotFile(const QString& fileName, QString* error = nullptr);

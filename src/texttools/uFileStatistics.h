#pragma once

// What the File Statistics dialog shows and does: counts of words and letters, the human-readable
// size, the transfer time, the file's time stamps in local time, and its read-only state.

#include <QDateTime>
#include <QString>
#include <QStringView>

// A word is a maximal run of characters that are not separators: tab, line feed, carriage
// return, blank and ! ( ) * , . : ? [ ] ^.
qint64 CountWords(QStringView text);
// Every character but tab, line feed, carriage return and blank; a character beyond the 16-bit
// range counts once.
qint64 CountLetters(QStringView text);

// "0 Byte", "1.0 KB", "9.4 MB", "10 MB", "2 GB": the unit's value with one decimal below 10 MB,
// whole from there on; "12,0 KB" in a locale with a decimal comma is shortened to "12 KB".
QString FormatSize(qint64 bytes);
// Whole seconds a transfer of bytes takes at bitsPerSecond (integer divisions, as the dialog
// shows them); 0 for a speed below 8.
qint64 TransferSeconds(qint64 bytes, qint64 bitsPerSecond);
// A file time as "Sunday, 13. December, 2026 14:05:09", in local time.
QString FormatFileTime(const QDateTime& time);
// A count with the locale's thousands separators and no decimals.
QString FormatCount(qint64 count);

// Whether the file's owner may not write it (what the dialog's read-only box shows).
bool IsFileReadOnly(const QString& fileName);
// Clears or restores the owner's write permission (as chmod u-w or u+w) and keeps every other
// mode bit. False, with the system's reason in error, when it cannot be changed.
bool SetFileReadOnly(const QString& fileName, bool readOnly, QString* error = nullptr);

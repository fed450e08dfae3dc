#pragma once

// Opening a user's file for reading.
//
// Only a regular file (or a symbolic link to one) is opened: a folder, a pipe, a socket or a
// device is refused by its kind before anything opens it, so a named pipe cannot block the
// program and a device is never touched. The open itself does not block either, in case the name
// is swapped for a pipe between the look and the open.

#include <QString>

// Opens fileName for reading. Returns the descriptor (blocking reads, closed on exec), or -1 with
// reason (when given) set to why not: the system's message ("Permission denied", "File name too
// long", ...) or the kind of file it is ("Is a named pipe (FIFO), not a regular file").
int OpenFileForReading(const QString& fileName, QString* reason = nullptr);

// The reason OpenFileForReading gives for a file of the given st_mode that is not regular.
QString NotRegularFileText(unsigned mode);

#pragma once

// The unified difference of two texts, line by line, as `diff -u` writes it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lines of oldText and newText (UTF-8; a line ends after "\n", its "\r" belongs to it) as a
// unified difference with context lines around each change, under the header "--- oldName" and
// "+++ newName". Empty when the texts are equal. A last line without a line break is marked
// "\ No newline at end of file". When the texts differ in more than maxEdits lines, the part
// between their common first and last lines is shown as removed and added whole.
QByteArray UnifiedDiff(QByteArrayView oldText, QByteArrayView newText, const QString& oldName,
                       const QString& newName, int context = 3, int maxEdits = 2000);

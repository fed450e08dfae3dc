#pragma once

// Small stateless helpers shared across the program: escape sequences in typed text, menu
// captions as dialog titles, the marked lines of the history file, and a text's lines.

#include <QString>
#include <QStringList>

// "\t", "\n", "\92" and the like replaced by the characters they stand for. A code from "\0" to
// "\255" is the Unicode character of that number (Latin-1 for 128 to 255).
QString ExpandEscapes(const QString& text);

// Removes ".", "&" and ":" ("&Open..." becomes "Open").
QString CleanCaption(const QString& text);

// Index of the first item that begins with key followed by "*" (the layout of a history line);
// -1 when none does.
int FindMarkedItem(const QString& key, const QStringList& list);

// The lines of a text, split at CR LF, a lone CR or a lone LF; a final break ends the last line
// (so "a\n" is one line and "" none).
QStringList SplitTextLines(const QString& text);

#pragma once

// The texts the insert commands put at the caret, and the line Go to Line moves to.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// The user's short date, a blank and the long time; the date alone at exactly midnight.
QString DateTimeText(const QDateTime& time);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty for a null id.
QString GuidText(const QUuid& id);
// "#RRGGBB", each component as two upper-case hexadecimal digits.
QString HtmlColorText(int red, int green, int blue);
// A file's bytes as text: UTF-8 when they are valid UTF-8 (a byte order mark dropped), else each
// byte read in the working code page, so no byte is lost. Nothing, with the reason in error, when
// the file cannot be read.
std::optional<QString> FileTextToInsert(const QString& fileName, QString* error = nullptr);
QString BytesAsText(QByteArrayView bytes);

// The line Go to Line goes to: the text read as a decimal number (blanks around it allowed),
// else the current line, clamped to 1 and lineCount.
int GotoLineNumber(const QString& text, int currentLine, int lineCount);

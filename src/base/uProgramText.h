#pragma once

// The program's own text files (history, last-open list, language files, project files, job
// descriptions) are UTF-8. A file that is not valid UTF-8 (one brought from Windows, say) is read
// in the working code page.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The working 8-bit code page as an encoding name ("windows-1252", "windows-1251", ...), chosen
// from the locale's language the way Windows would choose its ANSI code page.
QString WorkingCodePageName();
// The code page number behind WorkingCodePageName() (1252, 1251, ...).
int WorkingCodePage();
// The converter name of a code page number: "windows-1251", "IBM866", "Shift_JIS", ...
QString CodePageName(int codePage);
// Whether the environment variable TESSARY_CODEPAGE forces the working code page.
bool WorkingCodePageForced();
// Whether the locale's character encoding (LC_CTYPE) is UTF-8, as it is on most Linux systems.
bool LocaleIsUTF8();

// UTF-8 (a leading byte order mark dropped) when the bytes are valid UTF-8, else the working code
// page.
QString DecodeProgramText(const QByteArray& bytes);
// Text in an 8-bit code page by name; Latin-1 when the system has no converter for it.
QString DecodeCodePage(const QByteArray& bytes, const QString& codePageName);

// The lines of a text file; LF and CR LF both end a line, and a final line break does not add an
// empty line. ok (when given) is false when the file cannot be read; the result is then empty.
QStringList ReadProgramTextLines(const QString& path, bool* ok = nullptr);
// Writes the lines as UTF-8 with LF line ends through a temporary file and a rename, so a crash
// never leaves a half-written file. Does not create missing folders. Returns false on failure.
bool WriteProgramTextLines(const QString& path, const QStringList& lines);

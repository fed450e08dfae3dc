#pragma once

// Small stateless helpers shared across the program: escape sequences in typed text, readable
// sizes and dates, string replacement, separated lists, file helpers, error texts, message boxes
// and opening documents, folders, URLs and programs through the desktop.

#include "platform/uSettingsStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QIODevice;

// Raised by the file helpers when the file system refuses an operation.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "\t", "\n", "\92" and the like replaced by the characters they stand for. A code from "\0" to
// "\255" is the Unicode character of that number (Latin-1 for 128 to 255).
QString ExpandEscapes(const QString& text);

// An optional "+" or "-" followed only by the digits 0 to 9; the empty text (and a lone sign)
// counts as a whole number.
bool IsWholeNumber(const QString& text);

// The first limit bytes of the file; the whole file when limit is 0 or less, or beyond its end.
// Throws EFileError when the file cannot be opened or read.
QByteArray ReadFilePrefix(const QString& fileName, qint64 limit);

// "0 Byte", "12.3 KB", "9.4 MB", "10 MB", "2 GB"; with a decimal comma a ",0" before the unit is
// dropped ("12 KB"). Negative counts give "n.a.".
QString FormatSize(qint64 bytes, const QLocale& locale = QLocale());

enum TReplaceFlag : int {
    rfReplaceAll = 1, // else only the first occurrence
    rfIgnoreCase = 2,
};
// Occurrences are found left to right without overlap; a replacement is never searched again.
QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement,
                    int flags);
// Replaces the first occurrence again and again until the pattern no longer occurs (collapsing
// "  " to " ", say). When the replacement contains the pattern that would never end: every
// occurrence is then replaced once.
QString ReplaceAllRepeat(const QString& text, const QString& pattern, const QString& replacement);

// Creates or truncates the file and writes the bytes. Throws EFileError on failure.
void WriteFileBytes(const QString& fileName, const QByteArray& bytes);
// Size in bytes of a regular file; 0 when there is none of that name.
qint64 GetFileSize(const QString& fileName);

// The last eight characters read as hexadecimal digits; a character that is not a hex digit counts
// as 0 but keeps its place ("1234ABCDEF" gives 0x34ABCDEF).
quint32 HexToNumber(const QString& text);

// The string value of a key, which is created when missing; empty when the value is missing or
// holds another type.
QString ReadStoredString(TRegistry::TRootKey root, const QString& keyPath,
                         const QString& valueName);

// Clears list, then adds the trimmed, non-empty pieces of text between separators, in order.
void SplitList(QChar separator, const QString& text, QStringList& list);
// Sorts by the strings' code units (case-sensitive).
void SortList(QStringList& list);
// Removes ".", "&" and ":" ("&Open..." becomes "Open").
QString CleanCaption(const QString& text);

// "Friday, 03. May, 2024 14:05:09" in English. The date and time are taken as the value holds
// them, without a time-zone conversion; empty for an invalid value.
QString FormatFileTime(const QDateTime& time);

// Index of the first item that begins with key followed by "*" (the layout of a history line);
// -1 when none does.
int FindMarkedItem(const QString& key, const QStringList& list);

// The device's content read as lines (CR LF, LF or CR ending a line) and joined again with CR LF
// after every line. The text is UTF-8, else the working code page. The device must be open for
// reading and seekable; its position is 0 before the read and after it.
QString StreamToText(QIODevice& stream);

// "[Error:" + code + "] " + text for an errno value. The code shown is the errno number itself
// (the number the system reported, so it can be looked up), while the text follows the fixed
// categories: "File Not Found", "Access Denied", "Disk Full", ..., else "General Failure".
QString LastErrorText(int code);
// The same for the calling thread's current errno.
QString LastErrorText();

// The system's temporary folder with a trailing "/".
QString TemporaryFolder();

// Message box flags and results, with the values of the Windows message box API so stored or
// scripted values keep their meaning.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_TYPEMASK = 0xF;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_ICONMASK = 0xF0;
inline constexpr int MB_DEFBUTTON1 = 0x0;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The result codes of the buttons a box with these flags shows, left to right.
QList<int> MessageBoxButtons(int flags);
// The result code of the default button (MB_DEFBUTTONn; the first when n is out of range).
int MessageBoxDefaultButton(int flags);

// Shows a box and returns the result code of the button pressed. The logic layer cannot show
// widgets: the window layer installs the handler at start-up. Without one, the caption and text
// go to stderr and the default button is returned.
using TMessageBoxHandler =
    std::function<int(const QString& caption, const QString& text, int flags)>;
// Returns the handler that was installed before; an empty handler removes it.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);
int ShowMessageBox(const QString& caption, const QString& text, int flags);
// A box with the application title as caption.
int MessageBox(const QString& text, int flags);
// The system's information beep. The window layer installs the sound at start-up, as it does the
// box handler; without one nothing sounds.
using TBeepHandler = std::function<void()>;
// Returns the handler that was installed before; an empty handler removes it.
TBeepHandler SetBeepHandler(TBeepHandler handler);
void MessageBeep();

// Opens a document, folder or URL with the desktop's launcher. A program is started directly,
// with the parameters split into arguments the way a shell would split them but without a shell
// running: a name without "/" that is no file here but is found on PATH, or an executable file
// when parameters are given (without them an executable file goes to the launcher, so a document
// that merely carries the execute bit is never run). The target always reaches the launcher or
// program as one argument. On failure shows the error box (caption "Error") and returns false.
bool ShellOpen(const QString& target, const QString& parameters = {});
// The launcher program for documents, folders and URLs; empty restores "xdg-open".
void SetShellOpener(const QString& program);

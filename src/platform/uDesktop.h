#pragma once

// What the logic layer asks of the desktop: message boxes, the information beep, and opening
// documents, folders, URLs and programs. The boxes and the beep are shown by handlers the window
// layer installs at start-up (platform/wdgMessageBox.h), so the logic stays free of widgets.

#include <QList>
#include <QString>
#include <functional>

// "[Error:" + code + "] " + text for an errno value. The code shown is the errno number itself
// (the number the system reported, so it can be looked up), while the text follows the fixed
// categories: "File Not Found", "Access Denied", "Disk Full", ..., else "General Failure".
QString LastErrorText(int code);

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

// Opens a page of the help folder below the install folder ("help/" + page; an anchor after "#"
// is kept) in the desktop's browser. When the page is missing or nothing opens it, shows "Help
// not found!" and returns false.
bool ShowHelpPage(const QString& programFolder, const QString& page);

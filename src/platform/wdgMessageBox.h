#pragma once

// The window layer's message box: a QMessageBox built from the MB_* flags of platform/uDesktop.h.

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// A box with the caption, plain text (never rich text: file names may contain "<"), the icon and
// the buttons the flags ask for, the default button set and Escape on Cancel or No where the box
// has one. Not shown yet.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& caption,
                                              const QString& text, int flags);
// The IDOK ... IDNO code of the button that closed the box (the Escape button's code when it was
// closed without one).
int MessageBoxResult(const QMessageBox& box);
// Shows the box modally over the active window and returns the code of the button pressed. From
// another thread the box is shown on the user-interface thread, which the caller waits for.
int ExecMessageBox(const QString& caption, const QString& text, int flags);

// Makes ShowMessageBox and MessageBox of platform/uDesktop.h show ExecMessageBox, and MessageBeep
// sound the desktop's beep. Called once by main.
void InstallMessageBoxHandler();

/*
 * Builds a QMessageBox from an MB_* flag word and turns the button that closed it back into an
 * IDOK-style code. One private table pairs each code with a standard button and is searched in
 * both directions. ExecMessageBox creates the box, runs it modally and reads its result. A call
 * from another thread is handed to the application thread and waits there.
 * InstallMessageBoxHandler registers ExecMessageBox and the desktop beep with the desktop layer.
 */
#include "platform/wdgMessageBox.h"

#include "platform/uDesktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace
{

struct TButtonCode {
    int Code;
    QMessageBox::StandardButton Button;
};

// Each code and each button appears once, so a lookup in either direction finds at most one entry.
constexpr TButtonCode cButtonCodes[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
};

QMessageBox::StandardButton ButtonOfCode(int code)
{
    for (const TButtonCode& entry : cButtonCodes) {
        if (entry.Code == code)
            return entry.Button;
    }
    // A code missing from the table still gets a button, shown as Ok.
    return QMessageBox::Ok;
}

int CodeOfButton(QMessageBox::StandardButton button)
{
    for (const TButtonCode& entry : cButtonCodes) {
        if (entry.Button == button)
            return entry.Code;
    }
    // A button missing from the table reads as Cancel.
    return IDCANCEL;
}

QMessageBox::Icon IconOfFlags(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& caption,
                                              const QString& text, int flags)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(IconOfFlags(flags));
    const QList<int> codes = MessageBoxButtons(flags);
    const int defaultCode = MessageBoxDefaultButton(flags);
    for (const int code : codes) {
        QPushButton* button = box->addButton(ButtonOfCode(code));
        if (code == defaultCode)
            box->setDefaultButton(button);
    }
    // Escape goes to the first of Cancel, No and Ok that the box has: a Yes/No box escapes to No,
    // and an Ok-only box to Ok.
    for (const int escapeCode : {IDCANCEL, IDNO, IDOK}) {
        if (codes.contains(escapeCode)) {
            box->setEscapeButton(box->button(ButtonOfCode(escapeCode)));
            break;
        }
    }
    return box;
}

int MessageBoxResult(const QMessageBox& box)
{
    QAbstractButton* clicked = box.clickedButton();
    // A box closed without any clicked button answers Cancel.
    if (clicked == nullptr)
        return IDCANCEL;
    return CodeOfButton(box.standardButton(clicked));
}

int ExecMessageBox(const QString& caption, const QString& text, int flags)
{
    // Without an application object no box can be shown, so the default button's code is the
    // answer.
    if (qApp == nullptr)
        return MessageBoxDefaultButton(flags);
    if (QThread::currentThread() != qApp->thread()) {
        // The lambda writes result by reference, which stays valid because the blocking connection
        // waits until the lambda has run on the application thread.
        int result = MessageBoxDefaultButton(flags);
        QMetaObject::invokeMethod(
            qApp, [&] { result = ExecMessageBox(caption, text, flags); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    const std::unique_ptr<QMessageBox> box =
        CreateMessageBox(QApplication::activeWindow(), caption, text, flags);
    box->exec();
    return MessageBoxResult(*box);
}

void InstallMessageBoxHandler()
{
    SetMessageBoxHandler(&ExecMessageBox);
    SetBeepHandler(&QApplication::beep);
}

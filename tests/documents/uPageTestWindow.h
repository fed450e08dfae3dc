#pragma once

// Test doubles for pages: a child window holding an in-memory editor buffer and its text page,
// and a recorder of message boxes with scripted answers.

#include "documents/uMemoryEditorBuffer.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"

#include <QList>
#include <QString>
#include <functional>

class TTestPageWindow : public TPageWindow
{
public:
    TTestPageWindow()
        : Page(Buffer, this)
    {
    }

    void SetWindowCaption(const QString& caption) override { WindowCaption = caption; }
    void ShowWindow() override { ++ShowCount; }
    void ShowWindowMaximized() override { ++MaximizedCount; }
    bool CloseWindow() override
    {
        // A copy: the call may destroy this window and its handler with it.
        const auto close = OnClose;
        return close ? close(this) : false;
    }
    void SetStatusNote(const QString& note) override { StatusNote = note; }

    // Declared before Page: the page talks to them while it is made, and goes before them.
    TMemoryEditorBuffer Buffer;
    QString WindowCaption;
    QString StatusNote;
    int ShowCount = 0;
    int MaximizedCount = 0;
    // Closes (and may destroy) the window; returns whether it is gone.
    std::function<bool(TTestPageWindow*)> OnClose;
    TPageSource Page;
};

struct TShownBox {
    QString Caption;
    QString Text;
    int Flags = 0;
};

// Records every message box (and counts the beeps) while it lives and answers with the scripted
// results in order, then with the box's default button.
class TMessageBoxRecorder
{
public:
    TMessageBoxRecorder()
    {
        m_previous =
            SetMessageBoxHandler([this](const QString& caption, const QString& text, int flags) {
                Boxes.append({caption, text, flags});
                return Answers.isEmpty() ? MessageBoxDefaultButton(flags) : Answers.takeFirst();
            });
        m_previousBeep = SetBeepHandler([this] { ++Beeps; });
    }
    ~TMessageBoxRecorder()
    {
        SetMessageBoxHandler(m_previous);
        SetBeepHandler(m_previousBeep);
    }
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    QList<TShownBox> Boxes;
    QList<int> Answers;
    int Beeps = 0;

private:
    TMessageBoxHandler m_previous;
    TBeepHandler m_previousBeep;
};

#pragma once

// The document windows. TFormCustom is the part every document window shares: it owns its page
// (the page lives exactly as long as the window), implements TPageWindow for it and runs the
// page's close query before it closes. TFormSource is the text window: one source editor control
// and its TPageSource.
//
// A document window is usually the widget of a QMdiSubWindow; caption, showing and closing then
// act on that frame, so the page never needs to know it.

#include "documents/uPageEditor.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QMdiSubWindow;
class TPageSource;
class TSourceEditor;

class TFormCustom : public QWidget, public TPageWindow
{
    Q_OBJECT

public:
    // The close query allowed the window to close: the close-time work (recent files, history,
    // untitled number, tab) is to be done. Runs once per window.
    using TClosingHandler = std::function<void(TFormCustom& form)>;

    explicit TFormCustom(QWidget* parent = nullptr);
    ~TFormCustom() override;

    TPageEditor* EditorPage() const { return m_page.get(); }
    // The window's frame in the main window's area; nullptr while it has none.
    QMdiSubWindow* SubWindow() const;
    // The frame if there is one, else the window itself.
    QWidget* Frame();

    // How an untitled page is saved when the close query's answer is Yes.
    void SetSaveAsHandler(TPageEditor::TSaveAsHandler handler) { m_saveAs = std::move(handler); }
    void SetClosingHandler(TClosingHandler handler) { m_onClosing = std::move(handler); }

    // The page's close query (asks to save a modified page); true when the window may close.
    bool CloseQuery();
    // The close-time work, once; from then on the window closes without asking again.
    void FinishClosing();
    bool IsClosing() const { return m_closing; }

    QString StatusNote() const { return m_statusNote; }

    void SetWindowCaption(const QString& caption) override;
    void ShowWindow() override;
    void ShowWindowMaximized() override;
    bool CloseWindow() override;
    void SetStatusNote(const QString& note) override;

signals:
    void StatusNoteChanged(const QString& note);

protected:
    // Derived windows make their page once their controls exist.
    void SetPage(std::unique_ptr<TPageEditor> page);
    // The control that takes the focus when the window is shown.
    virtual QWidget* FocusControl() { return this; }
    void closeEvent(QCloseEvent* event) override;

private:
    void Activate();

    std::unique_ptr<TPageEditor> m_page;
    TPageEditor::TSaveAsHandler m_saveAs;
    TClosingHandler m_onClosing;
    QString m_statusNote;
    bool m_closing = false;
};

class TFormSource : public TFormCustom
{
    Q_OBJECT

public:
    // A new text window: the editor takes the editor and gutter options and the catalogue's
    // highlighters; its page is untitled, empty and not modified.
    explicit TFormSource(QWidget* parent = nullptr);
    ~TFormSource() override;

    TPageSource& Page() const { return *m_source; }
    TSourceEditor& Editor() const { return *m_editor; }

protected:
    QWidget* FocusControl() override;

private:
    TSourceEditor* m_editor = nullptr; // a child: deleted after the page, which refers to it
    TPageSource* m_source = nullptr;   // the page, owned by the base
};

// TMainDialog: the Edit commands, which act on the active editor page, and Esc.

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "shell/wdgEventHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

// Each Edit command gets a handler that runs it and an update function that sets whether it is
// enabled; the last block lets the Esc option take the key from the text editor.
void TMainDialog::CreateEditActions()
{
    TActionList& actions = Actions();
    // Runs on the active editor page; nothing when none is active.
    const auto onPage = [this](void (TPageEditor::*operation)()) {
        // The page is looked up each time the action fires, not when it is made, so the command
        // acts on whichever editor page is active then.
        return [this, operation] {
            if (TPageEditor* page = m_pages.ActiveEditorPage())
                (page->*operation)();
        };
    };
    // With no active editor page the action is disabled without calling the test, so each test may
    // take a page as given.
    const auto enabledBy = [this](bool (TPageEditor::*test)() const) {
        return [this, test](QAction& action) {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            action.setEnabled(page && (page->*test)());
        };
    };

    actions.Add(cmd::actEditUndo, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                onPage(&TPageEditor::Undo), enabledBy(&TPageEditor::CanUndo));
    actions.Add(cmd::actEditRedo, QStringLiteral("&Redo"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), onPage(&TPageEditor::Redo),
                enabledBy(&TPageEditor::CanRedo));
    actions.Add(cmd::actEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                onPage(&TPageEditor::CutToClipboard), enabledBy(&TPageEditor::CanCut));
    // Copy takes its state from SelAvail, whether anything is selected, rather than from a test of
    // its own.
    actions.Add(cmd::actEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                onPage(&TPageEditor::CopyToClipboard), enabledBy(&TPageEditor::SelAvail));
    actions.Add(
        cmd::actEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [this] {
            TPageEditor* page = m_pages.ActiveEditorPage();
            if (!page)
                return;
            // The wait cursor goes up before the paste, and a std::exception from
            // PasteFromClipboard is swallowed so restoreOverrideCursor still runs and the cursor
            // is not left waiting.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                page->PasteFromClipboard();
            } catch (const std::exception&) {
            }
            QApplication::restoreOverrideCursor();
        },
        enabledBy(&TPageEditor::CanPaste));
    // Delete runs ClearSelection and is enabled on any editor page that is not read-only, whether
    // or not anything is selected.
    actions.Add(cmd::actEditDelete, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                onPage(&TPageEditor::ClearSelection), [this](QAction& action) {
                    const TPageEditor* page = m_pages.ActiveEditorPage();
                    action.setEnabled(page && !page->GetReadOnly());
                });
    // Select All asks for the active text page, not any editor page, so it is disabled on other
    // kinds of page.
    actions.Add(
        cmd::actEditSelectAll, QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
        [this] {
            if (TPageSource* page = m_pages.ActiveTextPage())
                page->SelectAll();
        },
        [this](QAction& action) { action.setEnabled(m_pages.ActiveTextPage() != nullptr); });
    actions.Add(cmd::actEsc, QString(), QKeySequence(Qt::Key_Escape), [this] { EscapePressed(); });

    // The editor control claims Esc for itself, to close its lists: with the "ESC" option on and
    // no list open the key is left to actEsc. Every window is activated before it gets keys.
    auto* escapeHook = new TEventHook(this, [](QObject* watched, QEvent* event) {
        // ShortcutOverride comes before the key is matched against shortcuts: an editor that
        // accepts it keeps Esc as a plain key press.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* editor = qobject_cast<TSourceEditor*>(watched);
        // The hook stands aside, and the editor has the key, unless it is a bare Esc to a source
        // editor with no list open and the Esc option on.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !editor ||
            editor->isListActive() || !GetApplicationOptions().General().Esc())
            return false;
        // Left unaccepted and stopped here, the override never reaches the editor, so the Esc
        // shortcut fires actEsc.
        event->ignore();
        return true;
    });
    // The hook is put on a text window's editor as that window becomes active; window is null when
    // no window is active.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [escapeHook](QMdiSubWindow* window) {
        if (auto* form = window ? qobject_cast<TFormSource*>(window->widget()) : nullptr)
            form->Editor().installEventFilter(escapeHook);
    });
}

// An open list in the active text editor is closed first, whatever the Esc option says; only with
// the option on does Esc close anything else.
void TMainDialog::EscapePressed()
{
    if (auto* form = dynamic_cast<TFormSource*>(FormOfPage(m_pages.ActiveTextPage()));
        form && form->Editor().isListActive()) {
        form->Editor().cancelList();
        return;
    }
    if (!GetApplicationOptions().General().Esc())
        return;
    // With one page or none, Esc closes the main window itself rather than its last page.
    if (m_pages.PageCount() > 1)
        CloseWindow(m_pages.ActivePage());
    else
        close();
}

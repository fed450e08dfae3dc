// TMainDialog: find and replace in the active document. On a hex page Find and Replace open the
// hex dialogs, and Find Next and Find Previous both search forward.

#include "base/uCommandNames.h"
#include "documents/uPageSource.h"
#include "hex/dlgHexCommands.h"
#include "hex/uPageHex.h"
#include "options/uApplicationOptions.h"
#include "search/dlgFindCommands.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QMdiArea>

void TMainDialog::CreateSearchActions()
{
    TActionList& actions = Actions();
    auto* commands = new TFindCommands(this, m_pages);
    commands->setObjectName(QStringLiteral("FindCommands"));
    // The search text is read anew on each call, so the update handlers see the current text and
    // not the text at the moment the actions were built.
    const auto searchText = [] { return GetApplicationOptions().Search().Text(); };

    actions.Add(
        cmd::actEditFind, QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this, commands] {
            // The hex check comes first. Find is enabled whenever any window is open, which is
            // wider than Replace, since Replace needs an editor page.
            if (ActiveHexPage(m_pages))
                m_hexCommands->ShowSearchDialog(false);
            else
                commands->ShowFindDialog(false);
        },
        [this](QAction& action) { action.setEnabled(!mdiArea->subWindowList().isEmpty()); });
    actions.Add(
        cmd::actEditFindNext, QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3),
        [this] {
            if (TPageEditor* page = m_pages.ActiveEditorPage())
                page->SearchReplace(false, false);
        },
        [this, searchText](QAction& action) {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            // Find Next also runs with an empty search text if the page has a selection. Find Prev
            // has no such case and needs search text.
            action.setEnabled(page && (!searchText().isEmpty() || page->SelAvail()));
        });
    actions.Add(
        cmd::actEditFindPrev, QStringLiteral("Find Prev"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
        [this] {
            if (TPageEditor* page = m_pages.ActiveEditorPage())
                page->SearchReplace(false, true);
        },
        [this, searchText](QAction& action) {
            action.setEnabled(m_pages.ActiveEditorPage() && !searchText().isEmpty());
        });
    actions.Add(
        cmd::actEditReplace, QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
        [this, commands] {
            if (ActiveHexPage(m_pages))
                m_hexCommands->ShowSearchDialog(true);
            else
                commands->ShowFindDialog(true);
        },
        [this](QAction& action) { action.setEnabled(m_pages.ActiveEditorPage() != nullptr); });
    actions.Add(
        cmd::actEditRegExpr, QStringLiteral("Regular Expression..."), QKeySequence(),
        [commands] { commands->ShowRegularDialog(); },
        [this](QAction& action) { action.setEnabled(m_pages.ActiveTextPage() != nullptr); });
}

#pragma once

// What the main window's find and replace commands do with the active text page: open the Find,
// Replace and Regular Expression dialogs, carry their settings to and from the search group, run
// the page's search, and ask before each replacement. It is the page search handler while it
// lives.

#include "platform/wdgDialogPlacement.h"
#include "search/uDocumentSearch.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QWidget;
class TDialogConfirmReplace;
class TDialogSearchText;
class TPageCollector;
class TPageSource;

class TFindCommands : public QObject
{
    Q_OBJECT
public:
    TFindCommands(QWidget* window, TPageCollector& pages);
    ~TFindCommands() override;

    void ShowFindDialog(bool replace);
    void ShowRegularDialog();
    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }

    // The dialog was last closed with Replace All (true) or OK (false).
    bool ReplaceAllChosen() const { return m_replaceAllChosen; }
    // The first dialog takes a single-line clipboard text, until a key is typed in an editor or
    // a dialog is closed with OK or Replace All.
    bool SeedFromClipboard() const { return m_seedFromClipboard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillDialog(TDialogSearchText& dialog, TPageSource& page);
    void DialogClosed(TDialogSearchText& dialog, int result, TPageSource& page);
    bool Search(TPageSource& page, bool replace, bool backwards);
    TReplaceAnswer Confirm(TPageSource& page, const TReplaceQuestion& question);
    // placementKey: where the dialog's position and size are remembered; empty for nowhere.
    int Run(QDialog& dialog, const QString& placementKey = {});

    QWidget* m_window;
    TPageCollector& m_pages;
    TDialogRunner m_runDialog;
    bool m_replaceAllChosen = false;
    bool m_seedFromClipboard = true;
    // Made on the first replacement that asks, released at the end of the run.
    QPointer<TDialogConfirmReplace> m_confirm;
};

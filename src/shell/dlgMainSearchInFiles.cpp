// TMainDialog: search and replace in files, and the panel that lists their results.

#include "base/uCommandNames.h"
#include "search/dlgSearchInFilesCommands.h"
#include "search/pnlSearchResults.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "shell/wdgEventHook.h"

#include <QEvent>

void TMainDialog::CreateSearchInFilesActions()
{
    auto* results = new TSearchResultsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, results);
    results->hide();
    // The panel has nothing to list before a run: it is hidden when the window first shows,
    // whatever the stored panel layout, restored at that showing, says.
    installEventFilter(new TEventHook(
        results, [this, results, shown = false](QObject* watched, QEvent* event) mutable {
            if (!shown && watched == this && event->type() == QEvent::Show) {
                shown = true;
                QMetaObject::invokeMethod(results, &QWidget::hide, Qt::QueuedConnection);
            }
            return false;
        }));
    auto* commands = new TSearchInFilesCommands(this, m_pages, *this, *results);
    commands->setObjectName(QStringLiteral("SearchInFilesCommands"));

    TActionList& actions = Actions();
    QAction* search = actions.Add(cmd::actFindSearchInFiles, QStringLiteral("Search in Files..."),
                                  QKeySequence(), [commands] { commands->Execute(false); });
    search->setIcon(QIcon::fromTheme(QStringLiteral("system-search")));
    actions.Add(cmd::actSearchReplaceInFiles, QStringLiteral("Replace In Files..."), QKeySequence(),
                [commands] { commands->Execute(true); });
}

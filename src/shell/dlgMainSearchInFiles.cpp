// TMainDialog: search and replace in files, and the panel that lists their results.

#include "search/dlgSearchInFilesCommands.h"
#include "search/pnlSearchResults.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QEvent>

namespace
{
// The results panel is hidden when the window first shows, whatever the stored panel layout
// (restored at that showing) says: it has nothing to list before a run.
class THideAtFirstShow : public QObject
{
public:
    THideAtFirstShow(QWidget* window, QWidget* panel)
        : QObject(panel)
        , m_panel(panel)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(m_panel, &QWidget::hide, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_panel;
};
} // namespace

void TMainDialog::CreateSearchInFilesActions()
{
    auto* results = new TSearchResultsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, results);
    results->hide();
    new THideAtFirstShow(this, results);
    auto* commands = new TSearchInFilesCommands(this, m_pages, *this, *results);
    commands->setObjectName(QStringLiteral("SearchInFilesCommands"));

    TActionList& actions = Actions();
    QAction* search = actions.Add("actFindSearchInFiles", QStringLiteral("Search in Files..."),
                                  QKeySequence(), [commands] { commands->Execute(false); });
    search->setIcon(QIcon::fromTheme(QStringLiteral("system-search")));
    actions.Add("actSearchReplaceInFiles", QStringLiteral("Replace In Files..."), QKeySequence(),
                [commands] { commands->Execute(true); });
}

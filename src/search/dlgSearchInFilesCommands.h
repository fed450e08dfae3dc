#pragma once

// What the Search in Files and Replace in Files commands do: open their dialog filled from the
// search group, store the choices back, run the job under the progress dialog, put the result
// lines into the results panel, and open the file a result line names.

#include "platform/wdgDialogPlacement.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;
class TDialogSearchInFiles;
class TMainWindowOperations;
class TPageCollector;
class TSearchResultsPanel;

class TSearchInFilesCommands : public QObject
{
    Q_OBJECT
public:
    TSearchInFilesCommands(QWidget* window, TPageCollector& pages, TMainWindowOperations& opener,
                           TSearchResultsPanel& results);

    void Execute(bool replace);
    // Opens the file of a result line and puts the caret on its line and column.
    void OpenResult(const QString& line);
    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }

    // The entries of the mask list: "*.*" and each highlighter's patterns, in catalogue order.
    static QStringList FileTypeEntries();
    // The job description that the dialog's choices make.
    QByteArray JobText(const TDialogSearchInFiles& dialog) const;

private:
    void FillDialog(TDialogSearchInFiles& dialog);
    void StoreDialog(const TDialogSearchInFiles& dialog);
    void RunJob(const TDialogSearchInFiles& dialog, const QByteArray& jobText);
    // placementKey: where the dialog's position and size are remembered; empty for nowhere.
    int Run(QDialog& dialog, const QString& placementKey = {});

    QWidget* m_window;
    TPageCollector& m_pages;
    TMainWindowOperations& m_opener;
    TSearchResultsPanel& m_results;
    TDialogRunner m_runDialog;
};

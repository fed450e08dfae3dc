#pragma once

// What the main window's commands do on hex pages: the Find and Replace dialogs and the search
// steps they start, the hex settings dialog and its application to every hex window, and the
// larger and smaller font. Every dialog, the replace question of the hex windows included, runs
// through one runner, so tests can answer in place of the user.

#include "options/uRegistryEx.h"
#include "platform/wdgDialogPlacement.h"

#include <QObject>
#include <functional>

class QDialog;
class QWidget;
class TFormHex;
class TPageCollector;

class THexCommands : public QObject
{
    Q_OBJECT
public:
    static constexpr int cMaxFontSize = cLargestSteppedFont;
    static constexpr int cMinFontSize = cSmallestSteppedFont;

    THexCommands(QWidget* window, TPageCollector& pages);

    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }
    // Runs a dialog modally through the runner.
    int Run(QDialog& dialog);
    // A new hex window asks its questions through the runner too.
    void Attach(TFormHex& form);

    // The active page's hex window; nullptr when the active page is no hex page.
    TFormHex* ActiveHexForm() const;
    // Every open hex window, in the collection's order.
    QList<TFormHex*> HexForms() const;

    // Find (replace false) or Replace on the active hex page: the dialog, then one search step
    // or a replace run while the search text is not empty.
    void ShowSearchDialog(bool replace);
    // The hex settings dialog; after OK every hex window takes the group, which is saved.
    void ShowOptionsDialog();
    // The active hex control's font by delta points within the limits; the group keeps it.
    void ChangeFontSize(int delta);

private:
    QWidget* m_window;
    TPageCollector& m_pages;
    TDialogRunner m_runDialog;
};

#pragma once

// The recovery list: the snapshots that runs which ended without a clean exit left behind, shown
// by the first window at start. Each row names the page's file (or untitled number), the time of
// its last edit, its size and whether the file changed on disk since; Restore, Show Differences
// and Discard act on the chosen row, Restore All on every row that can be restored. A snapshot
// that is cut short, damaged or not private is listed with the reason and can only be discarded.
//
// Nothing is removed until the user chose: closing the list keeps the remaining snapshots for the
// next start. A restored snapshot is removed only once the restored page has a snapshot of this
// run.

#include "platform/dlgSimple.h"
#include "recovery/uRecoveryStore.h"

#include <QList>
#include <memory>

class QPushButton;
class QTreeWidget;
class TPageCollector;
class TRecoveryManager;

class TRecoveryDialog : public TDialogSimple
{
    Q_OBJECT
public:
    // manager: this run's snapshots (none when they are off); claim: the sessions found, held
    // while the list shows.
    TRecoveryDialog(TPageCollector& pages, TRecoveryManager* manager,
                    std::unique_ptr<TRecoveryClaim> claim, const QList<TOrphanSnapshot>& found,
                    QWidget* parent = nullptr);
    ~TRecoveryDialog() override;

    int RowCount() const;
    const TOrphanSnapshot& RowSnapshot(int row) const { return m_rows[row]; }
    // The commands on a row; false when they did nothing (a message says why).
    bool Restore(int row);
    bool ShowDifferences(int row);
    bool Discard(int row);
    // Restores every row that can be restored; rows that cannot stay.
    void RestoreAll();

    QTreeWidget* lvSnapshots = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnDifferences = nullptr;
    QPushButton* btnDiscard = nullptr;
    QPushButton* btnRestoreAll = nullptr;

private:
    void Fill();
    void RemoveRow(int row);
    void UpdateButtons();
    int CurrentRow() const;
    // The row's snapshot read again; nothing (the row then shows why) when it cannot be.
    std::optional<TTextSnapshot> Read(int row);
    bool RestoreRow(int row, QString* error);

    TPageCollector& m_pages;
    TRecoveryManager* m_manager;
    std::unique_ptr<TRecoveryClaim> m_claim;
    QList<TOrphanSnapshot> m_rows;
};

/*
 * Runs the recovery list as a dialog whose rows mirror m_rows index for index. Fill builds one
 * tree item per snapshot, and RemoveRow always drops the item and the entry at the same index, so
 * CurrentRow indexes both. The row commands re-read the snapshot through Read, which turns a row
 * into an error row when that fails. Removal of snapshot files goes through m_claim, and the list
 * accepts itself once its last row is gone.
 */
#include "recovery/dlgRecovery.h"

#include "platform/uDesktop.h"
#include "recovery/uRecoveryManager.h"
#include "recovery/uRecoveryRestore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace
{

QString SizeText(qint64 bytes)
{
    // Uses one decimal with 1024-based units, so 1536 bytes shows as "1.5 KB".
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString DiskText(const TOrphanSnapshot& snapshot)
{
    if (snapshot.State.FileName.isEmpty())
        return QStringLiteral("(untitled)");
    if (!snapshot.FileChangedSince)
        return QStringLiteral("unchanged");
    // "deleted since" applies only when the snapshot recorded an existing file and the file is now
    // gone; every other change reads "changed since".
    return snapshot.State.FileStamp.Exists && !FileStampOf(snapshot.State.FileName).Exists
               ? QStringLiteral("deleted since")
               : QStringLiteral("changed since");
}

} // namespace

TRecoveryDialog::TRecoveryDialog(TPageCollector& pages, TRecoveryManager* manager,
                                 std::unique_ptr<TRecoveryClaim> claim,
                                 const QList<TOrphanSnapshot>& found, QWidget* parent)
    : TDialogSimple(QStringLiteral("Recover Unsaved Work"),
                    QStringLiteral("The last run ended without saving these pages. Restore them, "
                                   "compare them with the files on disk, or discard them. What you "
                                   "do not choose now is offered again at the next start."),
                    parent)
    , m_pages(pages)
    , m_manager(manager)
    , m_claim(std::move(claim))
    , m_rows(found)
{
    setObjectName(QStringLiteral("dlgRecovery"));
    lvSnapshots = new QTreeWidget(this);
    lvSnapshots->setObjectName(QStringLiteral("lvSnapshots"));
    lvSnapshots->setRootIsDecorated(false);
    lvSnapshots->setUniformRowHeights(true);
    lvSnapshots->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Last edit"),
                                  QStringLiteral("Size"), QStringLiteral("File on disk")});
    lvSnapshots->header()->setStretchLastSection(true);
    Panel()->addWidget(lvSnapshots, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& caption, const char* name) {
        auto* created = new QPushButton(caption, this);
        created->setObjectName(QLatin1String(name));
        // Keeps these buttons from becoming the default button when focused, so Enter does not
        // fire a row command.
        created->setAutoDefault(false);
        buttons->addWidget(created);
        return created;
    };
    btnRestore = button(QStringLiteral("&Restore"), "btnRestore");
    btnDifferences = button(QStringLiteral("Show &Differences"), "btnDifferences");
    btnDiscard = button(QStringLiteral("D&iscard"), "btnDiscard");
    buttons->addStretch(1);
    btnRestoreAll = button(QStringLiteral("Restore &All"), "btnRestoreAll");
    Panel()->addLayout(buttons);
    AddFooterButton(QStringLiteral("Close"), cResultCancel, "btnClose");

    connect(btnRestore, &QPushButton::clicked, this, [this] { Restore(CurrentRow()); });
    connect(btnDifferences, &QPushButton::clicked, this, [this] { ShowDifferences(CurrentRow()); });
    connect(btnDiscard, &QPushButton::clicked, this, [this] { Discard(CurrentRow()); });
    connect(btnRestoreAll, &QPushButton::clicked, this, &TRecoveryDialog::RestoreAll);
    // The signal is connected before Fill, so the setCurrentItem there also refreshes the buttons.
    connect(lvSnapshots, &QTreeWidget::currentItemChanged, this, &TRecoveryDialog::UpdateButtons);
    // Fill must come after the buttons exist, because its UpdateButtons call enables and disables
    // them.
    Fill();
    resize(760, 320);
}

TRecoveryDialog::~TRecoveryDialog()
{
    // The claim is asked to clear out emptied sessions before it is released along with the
    // dialog.
    if (m_claim)
        m_claim->RemoveEmptySessions();
}

void TRecoveryDialog::Fill()
{
    lvSnapshots->clear();
    for (const TOrphanSnapshot& snapshot : std::as_const(m_rows)) {
        auto* item = new QTreeWidgetItem(lvSnapshots);
        // Rows that cannot be restored show only the file name, with the full path in the tooltip
        // and the reason in the last column, greyed out.
        if (!snapshot.Error.isEmpty()) {
            item->setText(0, QFileInfo(snapshot.Path).fileName());
            item->setToolTip(0, snapshot.Path);
            item->setText(3, QStringLiteral("cannot be restored: ") + snapshot.Error);
            item->setToolTip(3, snapshot.Error);
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            continue;
        }
        item->setText(0, SnapshotDisplayName(snapshot.State, snapshot.UntitledNumber));
        item->setToolTip(0, item->text(0));
        item->setText(1, SnapshotTimeText(snapshot.EditedMs));
        item->setText(2, SizeText(snapshot.TextSize));
        item->setText(3, DiskText(snapshot));
    }
    for (int column = 1; column < 3; ++column)
        lvSnapshots->resizeColumnToContents(column);
    // Long paths must not push the other columns out of sight: the tooltip shows them whole.
    lvSnapshots->resizeColumnToContents(0);
    // Caps the first column at 360 pixels.
    lvSnapshots->setColumnWidth(0, std::min(lvSnapshots->columnWidth(0), 360));
    if (lvSnapshots->topLevelItemCount() > 0)
        lvSnapshots->setCurrentItem(lvSnapshots->topLevelItem(0));
    UpdateButtons();
}

int TRecoveryDialog::RowCount() const
{
    return int(m_rows.size());
}

int TRecoveryDialog::CurrentRow() const
{
    // Returns -1 when nothing is current, which every command treats as out of range.
    return lvSnapshots->indexOfTopLevelItem(lvSnapshots->currentItem());
}

void TRecoveryDialog::UpdateButtons()
{
    const int row = CurrentRow();
    const bool usable = row >= 0 && row < RowCount() && m_rows[row].Error.isEmpty();
    btnRestore->setEnabled(usable);
    btnDifferences->setEnabled(usable);
    // Discard stays available for error rows, but not for a row whose Path is its SessionFolder.
    btnDiscard->setEnabled(row >= 0 && row < RowCount() &&
                           m_rows[row].Path != m_rows[row].SessionFolder);
    bool any = false;
    for (const TOrphanSnapshot& snapshot : std::as_const(m_rows))
        any = any || snapshot.Error.isEmpty();
    btnRestoreAll->setEnabled(any);
}

void TRecoveryDialog::RemoveRow(int row)
{
    m_rows.removeAt(row);
    delete lvSnapshots->takeTopLevelItem(row);
    UpdateButtons();
    // Closing on the last row lets accept() end the dialog as soon as everything was handled.
    if (m_rows.isEmpty())
        accept();
}

std::optional<TTextSnapshot> TRecoveryDialog::Read(int row)
{
    QString error;
    std::optional<TTextSnapshot> snapshot = ReadSnapshotFile(m_rows[row].Path, &error);
    if (!snapshot) {
        // A failed re-read marks the row for good, so Restore and Show Differences turn off for it
        // and only Discard remains.
        m_rows[row].Error = error;
        if (QTreeWidgetItem* item = lvSnapshots->topLevelItem(row))
            item->setText(3, QStringLiteral("cannot be restored: ") + error);
        UpdateButtons();
    }
    return snapshot;
}

// error must not be null; on failure it carries the reason from reading or, when the read
// succeeded, whatever RestoreSnapshot left in it.
bool TRecoveryDialog::RestoreRow(int row, QString* error)
{
    const std::optional<TTextSnapshot> snapshot = Read(row);
    if (!snapshot) {
        *error = m_rows[row].Error;
        return false;
    }
    TPageSource* page = RestoreSnapshot(m_pages, *snapshot, error);
    if (!page)
        return false;
    // The restored page is covered by a snapshot of this run before the old one goes; without
    // one (snapshots off, or the write failed) the old one stays for the next start.
    const bool covered = m_manager && m_manager->IsActive() && m_manager->SnapshotNow(page);
    if (covered)
        m_claim->Discard(m_rows[row]);
    RemoveRow(row);
    return true;
}

bool TRecoveryDialog::Restore(int row)
{
    if (row < 0 || row >= RowCount() || !m_rows[row].Error.isEmpty())
        return false;
    QString error;
    if (RestoreRow(row, &error))
        return true;
    ShowMessageBox(QStringLiteral("Error"), error, MB_OK | MB_ICONERROR);
    return false;
}

bool TRecoveryDialog::ShowDifferences(int row)
{
    if (row < 0 || row >= RowCount() || !m_rows[row].Error.isEmpty())
        return false;
    const std::optional<TTextSnapshot> snapshot = Read(row);
    if (!snapshot) {
        ShowMessageBox(QStringLiteral("Error"), m_rows[row].Error, MB_OK | MB_ICONERROR);
        return false;
    }
    return ShowSnapshotDifferences(m_pages, *snapshot) != nullptr;
}

bool TRecoveryDialog::Discard(int row)
{
    if (row < 0 || row >= RowCount() || m_rows[row].Path == m_rows[row].SessionFolder)
        return false;
    // A failed discard counts as an error only if the file still exists; if it is already gone,
    // the row is dropped anyway.
    if (!m_claim->Discard(m_rows[row]) && QFileInfo::exists(m_rows[row].Path)) {
        ShowMessageBox(QStringLiteral("Error"),
                       QStringLiteral("Cannot remove %1.").arg(m_rows[row].Path),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    RemoveRow(row);
    return true;
}

void TRecoveryDialog::RestoreAll()
{
    QStringList errors;
    int row = 0;
    // A restored row is removed, so the same index then names the next row; error rows and failed
    // rows are stepped over. When the last row goes, RemoveRow accepts the dialog.
    while (row < RowCount()) {
        QString error;
        if (!m_rows[row].Error.isEmpty()) {
            ++row;
        } else if (!RestoreRow(row, &error)) {
            errors.append(error);
            ++row;
        }
    }
    if (!errors.isEmpty())
        ShowMessageBox(QStringLiteral("Error"), errors.join(QLatin1Char('\n')),
                       MB_OK | MB_ICONERROR);
}

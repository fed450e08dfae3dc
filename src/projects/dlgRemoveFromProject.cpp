/*
 * Builds the Remove From Project dialog: a list of the given files, one row each with name and
 * folder, where several rows may be selected and the proposed file starts selected. ChosenFiles
 * reads back the full paths of the selected rows.
 */
#include "projects/dlgRemoveFromProject.h"

#include "base/uLanguage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Indices of the texts looked up with LanguageText.
constexpr int cStrFilename = 196;
constexpr int cStrPath = 344;
constexpr int cStrRemoveFromProject = 405;
constexpr int cStrRemoveDescription = 406;

// A caption without its ".", "&" and ":".
QString Stripped(QString text)
{
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char(':'));
    return text;
}
} // namespace

TDialogRemoveFromProject::TDialogRemoveFromProject(const QStringList& files,
                                                   const QString& proposed, QWidget* parent)
    : TDialogSimple(Stripped(LanguageText(cStrRemoveFromProject)),
                    LanguageText(cStrRemoveDescription), parent)
{
    setObjectName(QStringLiteral("TDialogRemoveFromProject"));
    lvFiles = new QTreeWidget(this);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setRootIsDecorated(false);
    lvFiles->setUniformRowHeights(true);
    lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFiles->setHeaderLabels(
        {Stripped(LanguageText(cStrFilename)), Stripped(LanguageText(cStrPath))});
    lvFiles->header()->resizeSection(0, 180);
    for (const QString& file : files) {
        // Split at the last "/": a path brought from Windows stays whole in the name column.
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        // For "/home/u/a.pas" the name is "a.pas" and the folder "/home/u". With no "/", slash is
        // -1, so the name is the whole path and the folder is empty.
        auto* row = new QTreeWidgetItem(lvFiles, {file.mid(slash + 1), file.left(qMax(slash, 0))});
        // The full path is kept in the row's data, and ChosenFiles reads it from there.
        row->setData(0, Qt::UserRole, file);
        row->setToolTip(0, file);
        if (file == proposed) {
            row->setSelected(true);
            // NoUpdate makes the row current without changing the selection made on the line
            // before.
            lvFiles->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        }
    }
    Panel()->addWidget(lvFiles);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    resize(560, 380);
}

QStringList TDialogRemoveFromProject::ChosenFiles() const
{
    QStringList chosen;
    for (int row = 0; row < lvFiles->topLevelItemCount(); ++row)
        if (const QTreeWidgetItem* item = lvFiles->topLevelItem(row); item->isSelected())
            chosen.append(item->data(0, Qt::UserRole).toString());
    return chosen;
}

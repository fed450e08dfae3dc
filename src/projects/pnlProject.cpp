/*
 * Builds the Project panel's tree from the project's file list. Rebuild asks BuildProjectTree for
 * the folder tree and its base folder, then AddEntries fills a QStandardItemModel recursively and
 * stores each node's full path under cPathRole. The project's FilesChanged signal triggers a full
 * rebuild, so the model is always thrown away and filled again rather than edited. Opening goes
 * through OpenEntry, reached by a double click or by Enter caught in the event filter, and only
 * entries without children emit FileOpened.
 */
#include "projects/pnlProject.h"

#include "platform/uFileTypeIcons.h"

#include "projects/uProject.h"
#include "projects/uProjectTree.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>
#include <sys/stat.h>

namespace
{
// True when stat succeeds; stat follows symbolic links, so a link whose target is gone counts as
// missing.
bool Exists(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

void AddEntries(QStandardItem* parent, const std::vector<TProjectTreeNode>& nodes)
{
    // Rows are collected and appended to the parent in one call rather than one at a time.
    QList<QStandardItem*> row;
    row.reserve(qsizetype(nodes.size()));
    for (const TProjectTreeNode& node : nodes) {
        auto* item = new QStandardItem(node.Text);
        item->setEditable(false);
        item->setData(node.Path, TPanelProject::cPathRole);
        if (node.IsFolder()) {
            item->setIcon(FolderIcon());
            AddEntries(item, node.Children);
        } else {
            item->setIcon(FileTypeIcon(node.Path));
            item->setToolTip(node.Path);
            // A missing file keeps its entry: it is marked through cMissingRole and drawn in
            // italics with the disabled text colour.
            if (!Exists(node.Path)) {
                item->setData(true, TPanelProject::cMissingRole);
                item->setForeground(QPalette().brush(QPalette::Disabled, QPalette::Text));
                QFont font = item->font();
                font.setItalic(true);
                item->setFont(font);
                item->setToolTip(node.Path + QStringLiteral("\nThe file is missing."));
            }
        }
        row.append(item);
    }
    parent->appendRows(row);
}
} // namespace

TPanelProject::TPanelProject(TProject& project, QWidget* parent)
    : TPanelBase("pnlProject", QStringLiteral("Project"), parent)
    , m_project(project)
{
    m_model = new QStandardItemModel(this);
    twManager = new QTreeView(this);
    twManager->setObjectName(QStringLiteral("twManager"));
    twManager->setHeaderHidden(true);
    twManager->setIndentation(19);
    twManager->setUniformRowHeights(true);
    twManager->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twManager->setExpandsOnDoubleClick(true);
    twManager->setModel(m_model);
    twManager->setContextMenuPolicy(Qt::CustomContextMenu);
    setWidget(twManager);

    connect(&project, &TProject::FilesChanged, this, &TPanelProject::Rebuild);
    connect(twManager, &QTreeView::doubleClicked, this, &TPanelProject::OpenEntry);
    connect(twManager, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entry under the click is the one the commands act on.
        if (const QModelIndex index = twManager->indexAt(at); index.isValid())
            twManager->setCurrentIndex(index);
        if (m_contextMenu)
            m_contextMenu->popup(twManager->viewport()->mapToGlobal(at));
    });
    twManager->installEventFilter(this);
    // Filled once here so the tree shows the files listed before the panel existed.
    Rebuild();
}

void TPanelProject::Rebuild()
{
    const TProjectTree tree = BuildProjectTree(m_project.Files());
    m_baseFolder = tree.BaseFolder;
    // Repainting is held off while clear drops every item, and with them the expansion and
    // selection, and the new rows go in.
    twManager->setUpdatesEnabled(false);
    m_model->clear();
    AddEntries(m_model->invisibleRootItem(), tree.Roots);
    twManager->setUpdatesEnabled(true);
}

QString TPanelProject::SelectedPath() const
{
    const QModelIndex current = twManager->currentIndex();
    return current.isValid() ? current.data(cPathRole).toString() : m_baseFolder;
}

void TPanelProject::OpenEntry(const QModelIndex& index)
{
    // Entries with children are folders, which the tree expands on a double click instead.
    if (index.isValid() && !m_model->hasChildren(index))
        emit FileOpened(index.data(cPathRole).toString());
}

bool TPanelProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == twManager && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !m_model->hasChildren(twManager->currentIndex())) {
            OpenEntry(twManager->currentIndex());
            // Consuming the key keeps the tree from handling this Enter itself; on a folder the
            // event goes on to the base filter.
            return true;
        }
    }
    return TPanelBase::eventFilter(watched, event);
}

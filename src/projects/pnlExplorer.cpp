/*
 * Builds the Explorer panel: a file tree over a read-only file system model, a combo of the home
 * folder and the user's volumes to root it, and a toolbar holding the given sync action. The combo
 * and SetRootFolder set the tree's root. Synchronize moves the root if needed and selects a file,
 * and a double click on a file emits FileOpened. The root is set on first show or first
 * synchronize, and RootFolder reports none until then.
 */
#include "projects/pnlExplorer.h"

#include "projects/uExplorerIcons.h"
#include "projects/uVolumes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPalette>
#include <QStorageInfo>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Folders this process cannot list are greyed, with a note, instead of looking empty.
class TExplorerModel : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the name column's colour and tooltip change; every other role and column comes from
        // the base model.
        if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole) && index.column() == 0 &&
            IsUnreadableFolder(index)) {
            if (role == Qt::ToolTipRole)
                return filePath(index) + QStringLiteral("\nThis folder cannot be read.");
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        }
        return QFileSystemModel::data(index, role);
    }

private:
    bool IsUnreadableFolder(const QModelIndex& index) const
    {
        // Files are never greyed. For a folder, AT_EACCESS checks with the effective user and
        // group IDs, and any nonzero result greys it.
        if (!isDir(index))
            return false;
        // Listing takes reading and searching, as this process is allowed them now.
        return ::faccessat(AT_FDCWD, QFile::encodeName(filePath(index)).constData(), R_OK | X_OK,
                           AT_EACCESS) != 0;
    }
};
} // namespace

TPanelExplorer::TPanelExplorer(QAction* sync, QWidget* parent)
    : TPanelBase("pnlExplorer", QStringLiteral("Explorer"), parent)
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    toolbarConsole = new QToolBar(body);
    toolbarConsole->setObjectName(QStringLiteral("toolbarConsole"));
    toolbarConsole->setMovable(false);
    toolbarConsole->setFloatable(false);
    toolbarConsole->setIconSize(QSize(16, 16));
    toolbarConsole->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (sync)
        toolbarConsole->addAction(sync);
    layout->addWidget(toolbarConsole);

    DriveCombo = new QComboBox(body);
    DriveCombo->setObjectName(QStringLiteral("DriveCombo"));
    layout->addWidget(DriveCombo);

    m_model = new TExplorerModel(this);
    m_model->setObjectName(QStringLiteral("mdlExplorer"));
    // Lists folders, files and system entries, without "." and "..".
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    m_model->setReadOnly(true);
    // One provider for every Explorer: the model's background reader may still ask it for a
    // picture while the panel is being destroyed.
    static TExplorerIcons icons;
    m_model->setIconProvider(&icons);
    ShellTreeView = new QTreeView(body);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setModel(m_model);
    ShellTreeView->setHeaderHidden(true);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    ShellTreeView->setUniformRowHeights(true);
    ShellTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Entries can be dragged out, but nothing can be dropped on the tree.
    ShellTreeView->setDragEnabled(true);
    ShellTreeView->setDragDropMode(QAbstractItemView::DragOnly);
    ShellTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ShellTreeView, 1);
    setWidget(body);

    connect(ShellTreeView, &QTreeView::doubleClicked, this, &TPanelExplorer::OpenEntry);
    connect(DriveCombo, &QComboBox::activated, this,
            [this](int index) { SetRootFolder(DriveCombo->itemData(index).toString()); });
    // The combo is filled at once, but the tree is rooted only when the panel is first shown or
    // synchronized.
    RefreshVolumes();
}

void TPanelExplorer::showEvent(QShowEvent* event)
{
    TPanelBase::showEvent(event);
    // Only the first show roots the tree at the home folder; a later show keeps the chosen root.
    if (RootFolder().isEmpty())
        SetRootFolder(QDir::homePath());
}

void TPanelExplorer::RefreshVolumes()
{
    // The current root is remembered so that its entry is reselected after the combo is rebuilt. A
    // root missing from the new list leaves the first entry, Home, current.
    const QString root = RootFolder();
    DriveCombo->clear();
    DriveCombo->addItem(QIcon::fromTheme(QStringLiteral("user-home")),
                        QStringLiteral("Home (%1)").arg(QDir::homePath()), QDir::homePath());
    for (const TVolume& volume : UserVolumes()) {
        const QString& path = volume.RootPath;
        const QString& name = volume.DisplayName;
        DriveCombo->addItem(QIcon::fromTheme(QStringLiteral("drive-harddisk")),
                            name == path ? path : QStringLiteral("%1 (%2)").arg(name, path), path);
    }
    if (const int index = DriveCombo->findData(root); index >= 0)
        DriveCombo->setCurrentIndex(index);
}

QString TPanelExplorer::RootFolder() const
{
    // Until a root is set, the panel reports none, whatever root path the model holds.
    return m_rooted ? m_model->rootPath() : QString();
}

void TPanelExplorer::SetRootFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_rooted = true;
    ShellTreeView->setRootIndex(m_model->setRootPath(folder));
    // The combo follows only when the folder is one of its entries.
    if (const int index = DriveCombo->findData(folder); index >= 0)
        DriveCombo->setCurrentIndex(index);
}

void TPanelExplorer::Synchronize(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (RootFolder().isEmpty())
        SetRootFolder(QDir::homePath());
    const QString root = RootFolder();
    // The trailing "/" keeps a root of "/home/u" from counting "/home/user2/a" as inside; a root
    // of "/" holds every path.
    const bool inside =
        root == QLatin1String("/") ||
        path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (!inside)
        SetRootFolder(QStorageInfo(QFileInfo(path).absolutePath()).rootPath());
    const QModelIndex index = m_model->index(path);
    // A path the model has no index for leaves the selection as it was, but the tree still gets
    // the focus.
    if (index.isValid()) {
        ShellTreeView->setCurrentIndex(index);
        ShellTreeView->scrollTo(index);
    }
    ShellTreeView->setFocus();
}

QString TPanelExplorer::CurrentPath() const
{
    const QModelIndex current = ShellTreeView->currentIndex();
    return current.isValid() ? m_model->filePath(current) : QString();
}

void TPanelExplorer::OpenEntry(const QModelIndex& index)
{
    const QString path = m_model->filePath(index);
    // A file deleted meanwhile, and folders, open nothing.
    if (index.isValid() && QFileInfo(path).isFile())
        emit FileOpened(path);
}

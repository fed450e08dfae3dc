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
#include <QSortFilterProxyModel>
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
        if (!isDir(index))
            return false;
        // Listing takes reading and searching, as this process is allowed them now.
        return ::faccessat(AT_FDCWD, QFile::encodeName(filePath(index)).constData(), R_OK | X_OK,
                           AT_EACCESS) != 0;
    }

public:
    // The file system model sorts all of a folder's entries again each time its reader delivers
    // a few more, which on a folder of tens of thousands of files keeps the window busy for
    // seconds: the order is the proxy's, which places each new entry where it belongs.
    void sort(int, Qt::SortOrder) override {}
};

// Folders first, then the names as people read them: letter case aside, and runs of digits by
// their value ("file2" before "file10"); equal names in the other letter case follow in code order.
int CompareNatural(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a[i], cb = b[j];
        if (ca.isDigit() && cb.isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // The values: without leading zeros, the longer run is the larger number.
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = a.sliced(si, ei - si).compare(b.sliced(sj, ej - sj)); c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t la = ca.toCaseFolded().unicode(), lb = cb.toCaseFolded().unicode();
        if (la != lb)
            return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
}

class TExplorerOrder : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const bool leftFolder = files->isDir(left), rightFolder = files->isDir(right);
        if (leftFolder != rightFolder)
            return leftFolder;
        return CompareNatural(files->fileName(left), files->fileName(right)) < 0;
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
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    m_model->setReadOnly(true);
    // One provider for every Explorer: the model's background reader may still ask it for a
    // picture while the panel is being destroyed.
    static TExplorerIcons icons;
    m_model->setIconProvider(&icons);
    m_order = new TExplorerOrder(this);
    m_order->setSourceModel(m_model);
    m_order->setDynamicSortFilter(true);
    m_order->sort(0);
    ShellTreeView = new QTreeView(body);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setModel(m_order);
    ShellTreeView->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    ShellTreeView->setUniformRowHeights(true);
    ShellTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellTreeView->setDragEnabled(true);
    ShellTreeView->setDragDropMode(QAbstractItemView::DragOnly);
    ShellTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ShellTreeView, 1);
    setWidget(body);

    connect(ShellTreeView, &QTreeView::doubleClicked, this, &TPanelExplorer::OpenEntry);
    connect(DriveCombo, &QComboBox::activated, this,
            [this](int index) { SetRootFolder(DriveCombo->itemData(index).toString()); });
    RefreshVolumes();
}

void TPanelExplorer::showEvent(QShowEvent* event)
{
    TPanelBase::showEvent(event);
    if (RootFolder().isEmpty())
        SetRootFolder(QDir::homePath());
}

void TPanelExplorer::RefreshVolumes()
{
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
    return m_rooted ? m_model->rootPath() : QString();
}

void TPanelExplorer::SetRootFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_rooted = true;
    ShellTreeView->setRootIndex(m_order->mapFromSource(m_model->setRootPath(folder)));
    if (const int index = DriveCombo->findData(folder); index >= 0)
        DriveCombo->setCurrentIndex(index);
}

void TPanelExplorer::Synchronize(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (RootFolder().isEmpty())
        SetRootFolder(QDir::homePath());
    const QString root = RootFolder();
    const bool inside =
        root == QLatin1String("/") ||
        path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (!inside)
        SetRootFolder(QStorageInfo(QFileInfo(path).absolutePath()).rootPath());
    const QModelIndex index = IndexOf(path);
    if (index.isValid()) {
        ShellTreeView->setCurrentIndex(index);
        ShellTreeView->scrollTo(index);
    }
    ShellTreeView->setFocus();
}

QString TPanelExplorer::CurrentPath() const
{
    const QModelIndex current = ShellTreeView->currentIndex();
    return current.isValid() ? m_model->filePath(m_order->mapToSource(current)) : QString();
}

QModelIndex TPanelExplorer::IndexOf(const QString& path) const
{
    return m_order->mapFromSource(m_model->index(path));
}

void TPanelExplorer::OpenEntry(const QModelIndex& index)
{
    const QString path = m_model->filePath(m_order->mapToSource(index));
    // A file deleted meanwhile, and folders, open nothing.
    if (index.isValid() && QFileInfo(path).isFile())
        emit FileOpened(path);
}

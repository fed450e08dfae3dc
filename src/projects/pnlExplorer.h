#pragma once

// The Explorer panel: a folder tree of the file system, rooted at the user's home folder, with a
// list of the mounted volumes above it (choosing one roots the tree there) and the Synchronize
// button, which shows the active document's file in the tree.
//
// The tree reads folders in the background as they are expanded (QFileSystemModel), so a folder
// of tens of thousands of files never blocks the window, and a symbolic link that leads back to
// its own folder is only ever followed one level a click. Pictures come from the file names
// alone. A folder that cannot be read is shown greyed, with a note. Entries can be dragged out
// (onto the main window, which opens them); a double click on a file opens it through FileOpened.

#include "projects/pnlBase.h"

class QAction;
class QComboBox;
class QFileSystemModel;
class QToolBar;
class QTreeView;

class TPanelExplorer : public TPanelBase
{
    Q_OBJECT
public:
    // sync: the Synchronize command, shown on the panel's toolbar; its owner enables it.
    explicit TPanelExplorer(QAction* sync, QWidget* parent = nullptr);

    QToolBar* toolbarConsole = nullptr;
    QComboBox* DriveCombo = nullptr;
    QTreeView* ShellTreeView = nullptr;

    QFileSystemModel* Model() const { return m_model; }
    // The folder the tree starts at; empty until the panel first shows or a root is set.
    QString RootFolder() const;
    void SetRootFolder(const QString& folder);
    // Roots the tree at the volume of the file when the file lies outside the tree, selects the
    // file and gives the tree the focus.
    void Synchronize(const QString& fileName);
    // The path of the tree's current entry; empty for none.
    QString CurrentPath() const;
    // Reads the mount table again into the volume list.
    void RefreshVolumes();

signals:
    void FileOpened(const QString& path);

protected:
    // The tree starts reading (and watching) the home folder only when the panel first shows.
    void showEvent(QShowEvent* event) override;

private:
    void OpenEntry(const QModelIndex& index);

    QFileSystemModel* m_model = nullptr;
    bool m_rooted = false;
};

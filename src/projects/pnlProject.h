#pragma once

// The Project panel: the project's files as a folder tree below the folder they share (see
// uProjectTree). It follows every change of the project's list. A file listed in the project
// that does not exist is shown as missing (greyed, with a note) and stays in the list. A double
// click, or Enter, on a file opens it through FileOpened; folders only expand and collapse.

#include "projects/pnlBase.h"

class QMenu;
class QStandardItemModel;
class QTreeView;
class TProject;

class TPanelProject : public TPanelBase
{
    Q_OBJECT
public:
    // The item data role holding an entry's full path.
    static constexpr int cPathRole = Qt::UserRole + 1;
    // The role that is true for a file the project lists but the disk does not hold.
    static constexpr int cMissingRole = Qt::UserRole + 2;

    explicit TPanelProject(TProject& project, QWidget* parent = nullptr);

    QTreeView* twManager = nullptr;

    // The menu the tree shows on a right click (Remove, Add, Save Project).
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // Builds the tree again from the project's files.
    void Rebuild();
    // The full path of the selected entry; the base folder when nothing is selected.
    QString SelectedPath() const;
    QString BaseFolder() const { return m_baseFolder; }
    QStandardItemModel* Model() const { return m_model; }

signals:
    void FileOpened(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenEntry(const QModelIndex& index);

    TProject& m_project;
    QStandardItemModel* m_model = nullptr;
    QMenu* m_contextMenu = nullptr;
    QString m_baseFolder;
};

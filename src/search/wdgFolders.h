#pragma once

// The ordered-list frame the search-in-files dialogs embed, and its folder-list form: a header,
// a toolbar and a context menu with Up, Down, Add and Remove, and a multi-select list.

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

class TFrameOrderedList : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameOrderedList(QWidget* parent = nullptr);

    QLabel* lblHeader = nullptr;
    QToolBar* tbItems = nullptr;
    QListWidget* lstItems = nullptr;
    QMenu* popItems = nullptr;
    QAction* tbiMoveUp = nullptr;
    QAction* tbiMoveDown = nullptr;
    QAction* tbiAdd = nullptr;
    QAction* tbiRemove = nullptr;

    QStringList Items() const;
    void SetItems(const QStringList& items);
    // Enables or disables the list and its four items together.
    void SetListEnabled(bool on);
    // Up, Down and Remove follow the selection.
    void UpdateEnabling();

signals:
    // After every change made through the items.
    void ListChanged();

protected:
    virtual void AddItem() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveSelected(int step);
    void RemoveSelected();
    bool m_listEnabled = true;
};

class TFrameFolders : public TFrameOrderedList
{
    Q_OBJECT
public:
    // Asks for a folder, starting at start; empty: cancelled.
    using TFolderChooser = std::function<QString(QWidget* parent, const QString& start)>;

    explicit TFrameFolders(QWidget* parent = nullptr);
    void SetLanguage();
    // Replaces the folder picker (tests); returns the one before.
    static TFolderChooser SetFolderChooser(TFolderChooser chooser);

protected:
    void AddItem() override;
};

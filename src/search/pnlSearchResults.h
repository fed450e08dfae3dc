#pragma once

// The results panel of the search in files: a dock at the bottom of the main window listing the
// result lines of the last run that found something. Opening a line (double click, or Enter
// while the list has the focus) is reported through ResultOpened.

#include <QDockWidget>

class QListWidget;

class TSearchResultsPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit TSearchResultsPanel(QWidget* parent = nullptr);

    QListWidget* lbLog = nullptr;

    // Shows the panel with these lines under this caption.
    void ShowResults(const QString& caption, const QStringList& lines);
    QStringList Lines() const;

signals:
    void ResultOpened(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenSelected();
};

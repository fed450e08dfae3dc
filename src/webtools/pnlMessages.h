#pragma once

// The "Web Validator" panel: the validator's messages, one row each. A double click on a row, or
// Enter or Space, asks to go to its line and column.

#include "webtools/uWebValidator.h"

#include <QDockWidget>

class QListWidget;

class TPanelMessages : public QDockWidget
{
    Q_OBJECT
public:
    explicit TPanelMessages(QWidget* parent = nullptr);

    // Replaces the rows, keeping the selected row and the top row when they are still within the
    // list. The list does not repaint until all rows are in; the same rows again change nothing.
    void SetRows(const QList<TWebMessageRow>& rows);
    void Clear();
    int RowCount() const;
    QString RowText(int row) const;
    QListWidget* List() const { return lbMessage; }
    // Asks for the row's place, as a double click does.
    void ActivateRow(int row);

signals:
    void GoToRequested(int line, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* lbMessage = nullptr;
    QList<TWebMessageRow> m_rows; // what the list shows, row by row
};

#pragma once

// Go to Line: a small box holding only the line number; Enter goes, Escape closes.

#include <QDialog>

class QLineEdit;

class TDialogGoto : public QDialog
{
    Q_OBJECT
public:
    // The box shows currentLine, all of it selected.
    TDialogGoto(int currentLine, QWidget* parent = nullptr);

    QString LineText() const;

private:
    QLineEdit* eNewLine = nullptr;
};

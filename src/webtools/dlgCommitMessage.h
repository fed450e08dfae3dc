#pragma once

// The message of a commit: a text of several lines; OK stays off while it is blank.

#include "platform/dlgSimple.h"

class QPlainTextEdit;
class QPushButton;

class TDialogCommitMessage : public TDialogSimple
{
    Q_OBJECT
public:
    // clientName and fileName are shown in the description.
    TDialogCommitMessage(const QString& clientName, const QString& fileName,
                         QWidget* parent = nullptr);

    QString Message() const;
    QPlainTextEdit* MessageEdit() const { return memMessage; }
    QPushButton* OkButton() const { return btnOK; }

private:
    QPlainTextEdit* memMessage = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

/*
 * Builds the commit dialog: a plain-text message editor placed in the simple dialog's panel, with
 * OK and Cancel buttons. OK is enabled only while the trimmed message is not empty.
 */
#include "webtools/dlgCommitMessage.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogCommitMessage::TDialogCommitMessage(const QString& clientName, const QString& fileName,
                                           QWidget* parent)
    : TDialogSimple(QStringLiteral("Commit"),
                    QStringLiteral("Records the changes of %1 with %2.")
                        .arg(QFileInfo(fileName).fileName(), clientName),
                    parent)
{
    setObjectName(QStringLiteral("dlgCommitMessage"));
    memMessage = new QPlainTextEdit(this);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    memMessage->setPlaceholderText(QStringLiteral("What changed, and why"));
    memMessage->setMinimumSize(420, 120);
    Panel()->addWidget(memMessage, 1);
    AddOkCancelButtons(btnOK, btnCancel, QStringLiteral("&Commit"));
    // OK starts disabled because the editor starts empty; the lambda re-checks on every change, so
    // a message of only blanks or line breaks keeps it off.
    btnOK->setEnabled(false);
    connect(memMessage, &QPlainTextEdit::textChanged, this,
            [this] { btnOK->setEnabled(!Message().isEmpty()); });
    memMessage->setFocus();
}

QString TDialogCommitMessage::Message() const
{
    // Trimmed, so leading and trailing blank lines never reach the commit.
    return memMessage->toPlainText().trimmed();
}

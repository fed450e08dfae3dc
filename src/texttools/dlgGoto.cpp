/*
 * A dialog holding one line edit, prefilled and fully selected with the current line. The caller
 * reads LineText after exec returns; the text is returned exactly as typed and is not checked as a
 * number.
 */
#include "texttools/dlgGoto.h"

#include "base/uLanguage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace
{
constexpr int cStrGotoLine = 84;
}

TDialogGoto::TDialogGoto(int currentLine, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDialogGoto"));
    setWindowTitle(LanguageText(cStrGotoLine));
    setProperty("helpKeyword", QStringLiteral("menu_file_search"));
    eNewLine = new QLineEdit(QString::number(currentLine), this);
    eNewLine->setObjectName(QStringLiteral("eNewLine"));
    eNewLine->selectAll();
    // OK and Cancel take no room: Enter and Escape are their keys.
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    // The zero-sized buttons still sit in the layout and keep their roles: the default one takes
    // Enter and triggers accept, and the other is joined to reject.
    ok->setFixedSize(0, 0);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setFixedSize(0, 0);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(eNewLine);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // The dialog is fixed at its size hint, but never smaller than 157 by 37.
    setFixedSize(sizeHint().expandedTo(QSize(157, 37)));
}

QString TDialogGoto::LineText() const
{
    return eNewLine->text();
}

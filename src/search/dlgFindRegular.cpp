/*
 * Two dialogs are built here. The Regular Expression dialog offers a pattern combo with the shared
 * pattern menu and a Find button. That button fetches the page text through m_text, runs
 * CollectMatches, and lists the matches or the error. The replace confirmation shows a question
 * and four buttons, each ending the dialog with its own result code. TFindCommands positions it
 * with PlaceBeside and turns its result into an answer with AnswerOf.
 */
#include "search/dlgFindRegular.h"

#include "base/uLanguage.h"
#include "search/uDocumentSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TDialogSearchRegular::TDialogSearchRegular(std::function<QByteArray()> text, QWidget* parent)
    : TDialogSimple(LanguageText(81).remove(QLatin1Char('.')), LanguageText(289), parent)
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("TDialogSearchRegular"));
    setSizeGripEnabled(true);
    // This is only the lower bound. The dialog opens at the resize made at the end of the
    // constructor.
    setMinimumSize(449, 301);

    auto* grid = new QGridLayout;
    auto* label = new QLabel(LanguageText(244) + QLatin1Char(':'), this);
    cbSearchText = NewHistoryCombo(this, "cbSearchText");
    label->setBuddy(cbSearchText);
    popRegExp = CreateRegExpMenu(this, cbSearchText);
    btnRegExp = CreateRegExpButton(this, popRegExp);
    grid->addWidget(label, 0, 0);
    grid->addWidget(cbSearchText, 0, 1);
    grid->addWidget(btnRegExp, 0, 2);
    grid->setColumnStretch(1, 1);
    Panel()->addLayout(grid);
    lblResult = new QLabel(LanguageText(248), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    Panel()->addWidget(lblResult);
    mRes = new QPlainTextEdit(this);
    mRes->setObjectName(QStringLiteral("mRes"));
    mRes->setReadOnly(true);
    mRes->setLineWrapMode(QPlainTextEdit::NoWrap);
    mRes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mRes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel()->addWidget(mRes, 1);

    btnFind = AddFooterButton(LanguageText(76), "btnFind");
    btnFind->setDefault(true);
    connect(btnFind, &QPushButton::clicked, this, &TDialogSearchRegular::btnFindClick);
    // Close ends the dialog with the cancel result.
    btnClose = AddFooterButton(LanguageText(220), cResultCancel, "btnClose");
    resize(520, 380);
}

void TDialogSearchRegular::btnFindClick()
{
    mRes->clear();
    // If no text function is given, an empty byte array is searched.
    const QByteArray text = m_text ? m_text() : QByteArray();
    QString error;
    const QStringList matches = CollectMatches(text, cbSearchText->currentText(), error);
    // A match may hold line breaks: the count is of matches, not of the lines they fill.
    mRes->setPlainText(error.isEmpty() ? matches.join(QLatin1Char('\n')) : error);
    lblResult->setText(QStringLiteral("Found %1 matches").arg(matches.size()));
}

// ---------------------------------------------------------------------------------------------

TDialogConfirmReplace::TDialogConfirmReplace(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDialogConfirmReplace"));
    setWindowTitle(QStringLiteral("Confirm replace"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setMinimumWidth(260);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(lblConfirmation, 1);
    auto* buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString& caption, int result, const char* name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        // Each button ends the dialog with its own code. Escape rejects with 0, which AnswerOf
        // turns into Cancel like the Cancel button's 2.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("&Yes"), cConfirmYes, "btnYes")->setDefault(true);
    add(QStringLiteral("&No"), cConfirmNo, "btnNo");
    add(QStringLiteral("Cancel"), cConfirmCancel, "btnCancel");
    add(QStringLiteral("Yes to &all"), cConfirmYesToAll, "btnYesToAll");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // A fixed size makes the dialog take its size hint, which adjustSize in TFindCommands::Confirm
    // refreshes before PlaceBeside reads width() and height().
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDialogConfirmReplace::SetSearchText(const QString& text)
{
    lblConfirmation->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(text));
}

void TDialogConfirmReplace::PlaceBeside(const QRect& client, int x, int rowTop, int rowBottom)
{
    // Below is the default, with a 4-pixel gap under the row.
    QPoint topLeft(x, rowBottom + 4);
    // For a client area with top 0 and height 600, the limit is (1200+1)/3 = 400. A row ending at
    // 450 puts the dialog above, at rowTop - height() - 4.
    if (rowBottom > client.top() + (client.height() * 2 + 1) / 3)
        topLeft.setY(rowTop - height() - 4);
    // For a client area with left 100 and width 300, a 400-wide dialog gets x = 100 - 50 = 50,
    // overhanging both sides equally.
    if (width() >= client.width())
        topLeft.setX(client.left() - (width() - client.width()) / 2);
    else if (topLeft.x() + width() > client.left() + client.width())
        topLeft.setX(client.left() + client.width() - width());
    // A dialog is a top-level window, so move takes screen coordinates, matching the arguments.
    move(topLeft);
}

TReplaceAnswer TDialogConfirmReplace::AnswerOf(int result)
{
    switch (result) {
    case cConfirmYes:
        return TReplaceAnswer::raReplace;
    case cConfirmNo:
        return TReplaceAnswer::raSkip;
    case cConfirmYesToAll:
        return TReplaceAnswer::raReplaceAll;
    default:
        return TReplaceAnswer::raCancel;
    }
}

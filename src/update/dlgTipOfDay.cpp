/*
 * Shows one tip of a list together with its position, and Previous and Next step through the list
 * by calling ShowTip with the neighbouring index. ShowTip wraps any integer into the list, so
 * stepping past either end starts again at the other one.
 */
#include "update/dlgTipOfDay.h"

#include "base/uLanguage.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDialogTipOfDay::TDialogTipOfDay(const QStringList& tips, int first, QWidget* parent)
    : TDialogSimple(QStringLiteral("Tip of the Day"), QStringLiteral("Did you know..."), parent)
    , m_tips(tips)
{
    setObjectName(QStringLiteral("dlgTipOfDay"));
    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setTextFormat(Qt::PlainText);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTip->setFrameShape(QFrame::StyledPanel);
    lblTip->setMargin(10);
    lblTip->setMinimumSize(380, 110);
    Panel()->addWidget(lblTip, 1);
    lblNumber = new QLabel(this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    Panel()->addWidget(lblNumber);

    btnPrevious = AddFooterButton(QStringLiteral("&Previous Tip"), "btnPrevious");
    btnNext = AddFooterButton(QStringLiteral("&Next Tip"), "btnNext");
    btnNext->setDefault(true);
    QPushButton* close = AddFooterButton(LanguageText(220), cResultOk, "btnClose");
    connect(btnPrevious, &QPushButton::clicked, this, [this] { ShowTip(m_current - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { ShowTip(m_current + 1); });
    Q_UNUSED(close);
    ShowTip(first);
}

void TDialogTipOfDay::ShowTip(int index)
{
    // With no tips nothing is shown and m_current stays 0, which also avoids a modulo by zero.
    if (m_tips.isEmpty())
        return;
    const int count = int(m_tips.size());
    // The double modulo wraps negative indexes too: with 5 tips, index -1 gives ((-1 % 5) + 5) % 5
    // = 4, and index 5 gives 0.
    m_current = ((index % count) + count) % count;
    lblTip->setText(m_tips.at(m_current));
    lblNumber->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(count));
}

QString TDialogTipOfDay::ShownText() const
{
    return lblTip->text();
}

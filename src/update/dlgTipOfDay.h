#pragma once

// Tip of the Day: one tip of the tips file at a time, with Previous and Next Tip.

#include "platform/dlgSimple.h"

#include <QStringList>

class QLabel;
class QPushButton;

class TDialogTipOfDay : public TDialogSimple
{
    Q_OBJECT
public:
    // tips: not empty. Shows the tip at first (wrapped into the list).
    TDialogTipOfDay(const QStringList& tips, int first, QWidget* parent = nullptr);

    int CurrentTip() const { return m_current; }
    QString ShownText() const;
    void ShowTip(int index);

private:
    QStringList m_tips;
    int m_current = 0;
    QLabel* lblTip = nullptr;
    QLabel* lblNumber = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
};

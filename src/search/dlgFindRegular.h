#pragma once

// The Regular Expression dialog: lists the text of every match of a pattern in the active text
// page, one entry a match.

#include "search/dlgFindText.h"

#include <QByteArrayView>
#include <functional>

class QPlainTextEdit;

class TDialogSearchRegular : public TDialogSearchBase
{
    Q_OBJECT
public:
    // text: the page's whole text, asked for at each Find; empty when no text page is active.
    explicit TDialogSearchRegular(std::function<QByteArray()> text, QWidget* parent = nullptr);

    QComboBox* cbSearchText = nullptr;
    QToolButton* btnRegExp = nullptr;
    QMenu* popRegExp = nullptr;
    QPlainTextEdit* mRes = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClose = nullptr;

    void btnFindClick();

private:
    std::function<QByteArray()> m_text;
};

// The confirmation asked before each replacement: "&Yes" 6, "&No" 7, "Cancel" 2, "Yes to &all" 10.
class TDialogConfirmReplace : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogConfirmReplace(QWidget* parent = nullptr);
    void SetSearchText(const QString& text);

    QLabel* lblConfirmation = nullptr;
};

inline constexpr int cConfirmYes = 6;
inline constexpr int cConfirmNo = 7;
inline constexpr int cConfirmCancel = 2;
inline constexpr int cConfirmYesToAll = 10;

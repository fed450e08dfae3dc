#pragma once

// The Regular Expression dialog: lists the text of every match of a pattern in the active text
// page, one entry a match.

#include "platform/dlgSimple.h"
#include "search/dlgFindText.h"
#include "search/uDocumentSearch.h"

#include <QByteArrayView>
#include <functional>

class QPlainTextEdit;

class TDialogSearchRegular : public TDialogSimple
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
    // Places the dialog beside a row of text, inside the window's client area (all in screen
    // coordinates): below the row, or above it when the row ends in the lower third; from x on,
    // moved left to stay inside, and centred when it is wider than the area.
    void PlaceBeside(const QRect& client, int x, int rowTop, int rowBottom);
    // The answer a result of the dialog stands for (Cancel for anything else).
    static TReplaceAnswer AnswerOf(int result);

    QLabel* lblConfirmation = nullptr;
};

inline constexpr int cConfirmYes = 6;
inline constexpr int cConfirmNo = 7;
inline constexpr int cConfirmCancel = 2;
inline constexpr int cConfirmYesToAll = 10;

#pragma once

// The dialog that switches entries of the highlighter catalogue on and off. What it changes takes
// effect at the next start: the catalogue of this run stays as it is.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TdmHighlighters;

class TdlgUsedSchemes : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgUsedSchemes(QWidget* parent = nullptr);
    TdlgUsedSchemes(TdmHighlighters& highlighters, QWidget* parent);

    QListWidget* SchemeList() const { return lbSchemes; }
    QPushButton* OkButton() const { return btnOK; }
    QPushButton* CancelButton() const { return btnCancel; }
    bool Changed() const { return m_changed; }

private:
    void FormShow();
    void btnOKClick();

    TdmHighlighters& m_highlighters;
    QLabel* lblHeading = nullptr;
    QLabel* lblDescription = nullptr;
    QListWidget* lbSchemes = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    bool m_changed = false;
};

// The "MNU_FORMAT_UCOLOR" command: shows the dialog modally over parent.
void ShowUsedSchemesDialog(QWidget* parent);

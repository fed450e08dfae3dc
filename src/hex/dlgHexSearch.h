#pragma once

// The Find and Replace dialogs of a hex page. They only hold the settings: LoadFrom fills them
// from the search group, StoreTo writes them back after OK or Replace All. Neither adds the
// typed texts to the history lists. The results are those of platform/dlgSimple.h: cResultOk,
// cResultCancel and, for Replace, cResultReplaceAll.

#include "platform/dlgSimple.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class TSearchOptions;

class TDialogHexTextSearch : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogHexTextSearch(QWidget* parent = nullptr);

    QComboBox* cbSearchText = nullptr;
    QGroupBox* gbSearchOptions = nullptr;
    QCheckBox* cbSearchCaseSensitive = nullptr;
    QCheckBox* cbSearchFromCursor = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The case and caret boxes, the search list from the lines of TextHistory and the search
    // text from Text.
    virtual void LoadFrom(const TSearchOptions& options);
    // The boxes, Text, and TextHistory as the first entries of the search list.
    virtual void StoreTo(TSearchOptions& options) const;

protected:
    TDialogHexTextSearch(const QString& caption, const QString& description, QWidget* parent);
    // The footer's OK and Cancel come last, after what a derived dialog adds.
    void AddOkCancel();
    // Adds a labelled editable combo box as the next text row.
    QComboBox* AddTextRow(const QString& label, const char* name);

private:
    QGridLayout* m_texts = nullptr;
    int m_textRows = 0;
};

class TDialogHexTextReplace : public TDialogHexTextSearch
{
    Q_OBJECT
public:
    explicit TDialogHexTextReplace(QWidget* parent = nullptr);

    QComboBox* cbReplaceText = nullptr;
    QPushButton* btnReplaceAll = nullptr;

    // Also the replacement text and its list (ReplaceText, ReplaceTextHistory).
    void LoadFrom(const TSearchOptions& options) override;
    void StoreTo(TSearchOptions& options) const override;
};

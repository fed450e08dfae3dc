#pragma once

// The hex settings dialog: one page that edits the hex editor group. The dialog fills the page
// from the group; OK checks the page, writes it into the group and accepts. Input the control
// cannot show (a font size, bytes per line or per column that is not a whole number in range)
// is refused with a message and the dialog stays open with the group untouched.

#include "platform/dlgSimple.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class TColorPicker;
class THexEditorOptions;

class TFrameHexEditorSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameHexEditorSettings(QWidget* parent = nullptr);

    void LoadFrom(const THexEditorOptions& options);
    // The first input that cannot be taken: the message for the user and the control to focus.
    // Empty message when every input is valid.
    struct TRefusal {
        QString Message;
        QWidget* Control = nullptr;
    };
    TRefusal Check() const;
    // Writes the page into the group; only after Check() found nothing.
    void StoreTo(THexEditorOptions& options) const;

    TColorPicker* cbFontColor = nullptr;
    TColorPicker* cbBackgroundColor = nullptr;
    QComboBox* cbFontSize = nullptr;
    QFontComboBox* cbFontType = nullptr;
    QComboBox* cbChar = nullptr;
    QCheckBox* cbFontStyleB = nullptr;
    QCheckBox* cbFontStyleI = nullptr;
    QCheckBox* cbFontStyleU = nullptr;
    QCheckBox* cbFontStyleS = nullptr;
    QComboBox* cbCaretStyle = nullptr;
    TColorPicker* cbChangedText = nullptr;
    TColorPicker* cbChangedBackground = nullptr;
    TColorPicker* cbCursorFrame = nullptr;
    TColorPicker* cbOffset = nullptr;
    TColorPicker* cbOddColumn = nullptr;
    TColorPicker* cbEvenColumn = nullptr;
    QLineEdit* eBytesPerLine = nullptr;
    QLineEdit* eBytesPerColumn = nullptr;
};

class TDialogHexOptions : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogHexOptions(THexEditorOptions& options, QWidget* parent = nullptr);

    TFrameHexEditorSettings* HexSettings() const { return m_settings; }

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Accepting checks the page first: a refusal shows its message and keeps the dialog open.
    void done(int result) override;

private:
    THexEditorOptions& m_options;
    TFrameHexEditorSettings* m_settings = nullptr;
};

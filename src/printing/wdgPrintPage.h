#pragma once

// The pieces of the print page of the settings: the header and footer editor and the page with
// the margins in their unit, the print options and the two editors. The settings dialog embeds
// the page; Page Setup shows it on its own.

#include "platform/uColors.h"
#include "printing/uRichText.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QToolBar;
class QAction;
class TColorPicker;
class TPrintOptions;

// Rich text of a text field as paragraphs, and back.
QList<TRichParagraph> ParagraphsOfField(const QTextEdit& field);
void SetFieldParagraphs(QTextEdit& field, const QList<TRichParagraph>& paragraphs);

// The editor of a header or of a footer: three rich-text fields (Left, Center, Right) and a
// toolbar acting on the field that has the focus (its buttons are enabled only then): the macro
// buttons insert at the caret; Font, Bold, Italic and Underline act on the whole line that holds
// the caret, which stays where it was. Then Line, Box, Shadow, Mirror position and the shading
// and line colours.
class THeaderFooterEditor : public QWidget
{
    Q_OBJECT

public:
    explicit THeaderFooterEditor(const QString& caption, QWidget* parent = nullptr);

    QTextEdit* Field(int alignment) const { return m_fields[alignment]; } // 0 left .. 2 right
    // The stored rich texts of the three fields.
    QString StoredText(int alignment) const;
    void SetStoredText(int alignment, const QString& stored);
    QCheckBox* chkLine = nullptr;
    QCheckBox* chkBox = nullptr;
    QCheckBox* chkShadow = nullptr;
    QCheckBox* chkMirror = nullptr;
    TColorPicker* cpShading = nullptr;
    TColorPicker* cpLine = nullptr;

    // The field the toolbar acts on: the focused one, nullptr when none has the focus.
    QTextEdit* ActiveField() const;
    void InsertMacro(const QString& macro);
    // Sets a style of the caret's line: on unless the line's first character has it already.
    enum TLineStyle { lsBold, lsItalic, lsUnderline };
    void ToggleLineStyle(TLineStyle style);
    void SetLineFont(const QFont& font);
    QFont LineFont() const;
    void UpdateToolbar();

private:
    QTextEdit* m_fields[3] = {};
    QToolBar* m_toolbar = nullptr;
};

class TPrintPage : public QWidget
{
    Q_OBJECT

public:
    explicit TPrintPage(QWidget* parent = nullptr);

    void Load(const TPrintOptions& options);
    // Stores every field into the group (a margin that is not a number counts as 0) and the six
    // fields as RTF texts.
    void Apply(TPrintOptions& options) const;

    QComboBox* cbUnits = nullptr;
    // Left, Right, Top, Bottom, Header, Footer, Left and Right text indent, internal margin and
    // gutter, in this order.
    QLineEdit* edMargins[10] = {};
    QCheckBox* chkLineNumbers = nullptr;
    QCheckBox* chkNumbersInMargin = nullptr;
    QCheckBox* chkMirrorMargins = nullptr;
    QCheckBox* chkSyntax = nullptr;
    QCheckBox* chkWrap = nullptr;
    QCheckBox* chkColors = nullptr;
    THeaderFooterEditor* Header = nullptr;
    THeaderFooterEditor* Footer = nullptr;

private:
    void UnitChanged(int unit);
    int m_unit = 0;
};

// A margin field's number: the text as a decimal number in the C or the system locale, 0 when it
// is none.
double MarginValue(const QString& text);

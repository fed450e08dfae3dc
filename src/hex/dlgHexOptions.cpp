/*
 * Builds the hex editor settings page and the dialog that holds it. TFrameHexEditorSettings
 * creates its controls, lays them out as a font group and a grid group, fills them from a
 * THexEditorOptions in LoadFrom, validates them in Check and writes them back in StoreTo.
 * TDialogHexOptions places one page in a TDialogSimple and loads it from the group on
 * construction. It overrides done so that accepting runs Check first, and stores the page only
 * when nothing is refused. Check and StoreTo both parse numeric text with WholeNumber, so they
 * agree on what counts as a number.
 */
#include "hex/dlgHexOptions.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "base/uUtils.h"
#include "options/uFontCharsets.h"
#include "options/uHexEditorOptions.h"
#include "options/wdgColorPicker.h"
#include "platform/uDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Language entries.
constexpr int cStrHexEditor = 53;   // "Hex Editor..."
constexpr int cStrGutter = 120;     // "Gutter"
constexpr int cStrFont = 128;       // "Font:"
constexpr int cStrBackground = 129; // "Background:"
constexpr int cStrSize = 130;       // "Size:"
constexpr int cStrFontName = 131;   // "Font Name:"
constexpr int cStrCaretStyle = 140; // "Caret Style:"
constexpr int cStrStyle = 143;      // "Style:"
constexpr int cStrError = 150;      // "Error"
constexpr int cStrAllowsToConfig = 284;
constexpr int cStrEditorOptions = 376; // "Editor Options..."
constexpr int cStrChangedText = 377;
constexpr int cStrChangedBackground = 378;
constexpr int cStrCursorFrame = 379;

// The sizes offered in the list run from 7 to 30 inclusive. The box is editable, so other sizes
// can be typed, and Check applies the group's own limits rather than this range.
constexpr int cFirstListedSize = 7;
constexpr int cLastListedSize = 30;

// A whole number in decimal, blanks around it allowed.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    // A base-10 toInt fails on empty text, on anything other than digits and an optional sign, and
    // on values outside int. For example, " 12 " gives 12, while "12a" and "" give nullopt.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the label's mnemonic move focus to the control.
    label->setBuddy(buddy);
    return label;
}

QCheckBox* StyleBox(const char* caption, const char* name, QWidget* parent,
                    void (QFont::*style)(bool))
{
    auto* box = new QCheckBox(QLatin1String(caption), parent);
    box->setObjectName(QLatin1String(name));
    QFont font = box->font();
    (font.*style)(true);
    box->setFont(font);
    return box;
}

template<class T>
T* Named(T* widget, const char* name)
{
    // Naming the widget and returning the same pointer lets each control be created and named in
    // one assignment.
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// ---------------------------------------------------------------------------------------------

TFrameHexEditorSettings::TFrameHexEditorSettings(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrameHexEditorSettings"));

    cbFontColor = Named(new TColorPicker(this), "cbFontColor");
    cbBackgroundColor = Named(new TColorPicker(this), "cbBackgroundColor");
    cbFontSize = Named(new QComboBox(this), "cbFontSize");
    cbFontSize->setEditable(true);
    // With NoInsert a typed size is not added to the list; it stays as edit text, which Check and
    // StoreTo read through currentText.
    cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size = cFirstListedSize; size <= cLastListedSize; ++size)
        cbFontSize->addItem(QString::number(size));
    // Editable: a face that is not installed here keeps its name instead of becoming another.
    cbFontType = Named(new QFontComboBox(this), "cbFontType");
    cbFontType->setEditable(true);
    cbFontType->setInsertPolicy(QComboBox::NoInsert);
    cbChar = Named(new QComboBox(this), "cbChar");
    // The entries keep FontCharsets() order, so an index in cbChar is also an index into
    // FontCharsets(), which StoreTo relies on.
    for (const TFontCharset& charset : FontCharsets())
        cbChar->addItem(QLatin1String(charset.Caption));
    cbFontStyleB = StyleBox("&B", "cbFontStyleB", this, &QFont::setBold);
    cbFontStyleI = StyleBox("&I", "cbFontStyleI", this, &QFont::setItalic);
    cbFontStyleU = StyleBox("&U", "cbFontStyleU", this, &QFont::setUnderline);
    cbFontStyleS = StyleBox("&S", "cbFontStyleS", this, &QFont::setStrikeOut);
    cbCaretStyle = Named(new QComboBox(this), "cbCaretStyle");
    // The entry index is cast to and from TCaretStyle in LoadFrom and StoreTo, so this order must
    // match that enum's values.
    cbCaretStyle->addItems(
        {QStringLiteral("Full"), QStringLiteral("Left Line"), QStringLiteral("Bottom Line")});
    cbChangedText = Named(new TColorPicker(this), "cbChangedText");
    cbChangedBackground = Named(new TColorPicker(this), "cbChangedBackground");
    cbCursorFrame = Named(new TColorPicker(this), "cbCursorFrame");
    cbOffset = Named(new TColorPicker(this), "cbOffset");
    cbOddColumn = Named(new TColorPicker(this), "cbOddColumn");
    cbEvenColumn = Named(new TColorPicker(this), "cbEvenColumn");
    eBytesPerLine = Named(new QLineEdit(this), "eBytesPerLine");
    eBytesPerColumn = Named(new QLineEdit(this), "eBytesPerColumn");
    for (QLineEdit* edit : {eBytesPerLine, eBytesPerColumn})
        edit->setMaximumWidth(80);

    // Font: colour, size, face, character set and style.
    auto* fontGroup = new QGroupBox(this);
    auto* font = new QGridLayout(fontGroup);
    font->addWidget(BuddyLabel(LanguageText(cStrFont), cbFontColor, this), 0, 0);
    font->addWidget(cbFontColor, 0, 1);
    font->addWidget(BuddyLabel(LanguageText(cStrBackground), cbBackgroundColor, this), 0, 2);
    font->addWidget(cbBackgroundColor, 0, 3);
    font->addWidget(BuddyLabel(LanguageText(cStrSize), cbFontSize, this), 1, 0);
    font->addWidget(cbFontSize, 1, 1);
    font->addWidget(BuddyLabel(LanguageText(cStrFontName), cbFontType, this), 1, 2);
    font->addWidget(cbFontType, 1, 3);
    font->addWidget(cbChar, 2, 3);
    // The Style label's mnemonic moves focus to the bold box, the first of the four style boxes.
    font->addWidget(BuddyLabel(LanguageText(cStrStyle), cbFontStyleB, this), 2, 0);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* box : {cbFontStyleB, cbFontStyleI, cbFontStyleU, cbFontStyleS})
        styles->addWidget(box);
    styles->addStretch(1);
    font->addLayout(styles, 2, 1);
    font->setColumnStretch(1, 1);
    font->setColumnStretch(3, 2);

    // The grid's colours, caret and layout.
    auto* gridGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(gridGroup);
    // Each call puts the caption at the given column and its control at the next one. Besides the
    // colour pickers, the caret combo and the two line edits are placed the same way.
    const auto colorRow = [&](int row, int column, const QString& caption, QWidget* picker) {
        grid->addWidget(BuddyLabel(caption, picker, this), row, column);
        grid->addWidget(picker, row, column + 1);
    };
    colorRow(0, 0, LanguageText(cStrChangedText), cbChangedText);
    colorRow(0, 2, LanguageText(cStrChangedBackground), cbChangedBackground);
    colorRow(1, 0, LanguageText(cStrCursorFrame), cbCursorFrame);
    colorRow(1, 2, LanguageText(cStrGutter), cbOffset);
    colorRow(2, 0, QStringLiteral("Odd Column"), cbOddColumn);
    colorRow(2, 2, QStringLiteral("Even Column"), cbEvenColumn);
    colorRow(3, 0, LanguageText(cStrCaretStyle), cbCaretStyle);
    colorRow(4, 0, QStringLiteral("Bytes per line "), eBytesPerLine);
    colorRow(4, 2, QStringLiteral("Bytes per column "), eBytesPerColumn);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    // Zero margins let the page sit flush in the dialog's panel.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fontGroup);
    layout->addWidget(gridGroup);
    layout->addStretch(1);
}

void TFrameHexEditorSettings::LoadFrom(const THexEditorOptions& options)
{
    const TFontSpec font = options.Font();
    const THexColors colors = options.Colors();
    cbFontColor->SetColor(font.Color);
    cbBackgroundColor->SetColor(colors.Background);
    // Setting the edit text rather than choosing an entry lets a size outside 7 to 30 show as
    // stored.
    cbFontSize->setEditText(QString::number(font.Size));
    cbFontType->setEditText(font.Name);
    // The index set here is what StoreTo maps back through FontCharsets(); a negative index leaves
    // the set unchanged there.
    cbChar->setCurrentIndex(FontCharsetIndex(font.Charset));
    cbCaretStyle->setCurrentIndex(static_cast<int>(options.CaretStyle()));
    cbChangedText->SetColor(colors.ChangedText);
    cbChangedBackground->SetColor(colors.ChangedBackground);
    cbCursorFrame->SetColor(colors.CursorFrame);
    cbOffset->SetColor(colors.Offset);
    cbOddColumn->SetColor(colors.OddColumn);
    cbEvenColumn->SetColor(colors.EvenColumn);
    cbFontStyleB->setChecked(font.Bold);
    cbFontStyleI->setChecked(font.Italic);
    cbFontStyleU->setChecked(font.Underline);
    cbFontStyleS->setChecked(font.StrikeOut);
    eBytesPerColumn->setText(QString::number(options.BytesPerColumn()));
    eBytesPerLine->setText(QString::number(options.BytesPerLine()));
}

TFrameHexEditorSettings::TRefusal TFrameHexEditorSettings::Check() const
{
    using O = THexEditorOptions;
    // Inputs are checked in a fixed order (size, then bytes per column, then bytes per line), and
    // the first failure is returned with its control. Bytes per column has only a lower bound.
    const std::optional<int> size = WholeNumber(cbFontSize->currentText());
    if (!size || *size < O::cMinFontSize || *size > O::cMaxFontSize)
        return {QStringLiteral("The font size must be a whole number from %1 to %2.")
                    .arg(O::cMinFontSize)
                    .arg(O::cMaxFontSize),
                cbFontSize};
    const std::optional<int> column = WholeNumber(eBytesPerColumn->text());
    if (!column || *column < O::cMinBytesPerColumn)
        return {QStringLiteral("Bytes per column must be a whole number of %1 or more.")
                    .arg(O::cMinBytesPerColumn),
                eBytesPerColumn};
    const std::optional<int> line = WholeNumber(eBytesPerLine->text());
    if (!line || *line < O::cMinBytesPerLine || *line > O::cMaxBytesPerLine)
        return {QStringLiteral("Bytes per line must be a whole number from %1 to %2.")
                    .arg(O::cMinBytesPerLine)
                    .arg(O::cMaxBytesPerLine),
                eBytesPerLine};
    // An empty message with a null control means every input passed; done tests only the message.
    return {};
}

void TFrameHexEditorSettings::StoreTo(THexEditorOptions& options) const
{
    // Starting from the group's current font and colours keeps any fields this page does not show.
    TFontSpec font = options.Font();
    THexColors colors = options.Colors();
    font.Color = cbFontColor->Color();
    colors.Background = cbBackgroundColor->Color();
    // After Check has passed the parse succeeds; otherwise value_or keeps the old size.
    font.Size = WholeNumber(cbFontSize->currentText()).value_or(font.Size);
    font.Name = cbFontType->currentText();
    // No entry chosen (the stored set is not one of the list's): the set stays as it was.
    if (cbChar->currentIndex() >= 0)
        font.Charset = FontCharsets()[std::size_t(cbChar->currentIndex())].Charset;
    // A negative index means no entry is chosen, and the caret style then stays as it was.
    if (cbCaretStyle->currentIndex() >= 0)
        options.SetCaretStyle(static_cast<TCaretStyle>(cbCaretStyle->currentIndex()));
    colors.ChangedText = cbChangedText->Color();
    colors.ChangedBackground = cbChangedBackground->Color();
    colors.CursorFrame = cbCursorFrame->Color();
    colors.Offset = cbOffset->Color();
    colors.OddColumn = cbOddColumn->Color();
    colors.EvenColumn = cbEvenColumn->Color();
    font.Bold = cbFontStyleB->isChecked();
    font.Italic = cbFontStyleI->isChecked();
    font.Underline = cbFontStyleU->isChecked();
    font.StrikeOut = cbFontStyleS->isChecked();
    options.SetFont(font);
    options.SetColors(colors);
    // The fallbacks 4 and 16 apply only to text that is not a whole number, which Check has
    // already refused before done calls StoreTo.
    options.SetBytesPerColumn(WholeNumber(eBytesPerColumn->text()).value_or(4));
    options.SetBytesPerLine(WholeNumber(eBytesPerLine->text()).value_or(16));
}

// ---------------------------------------------------------------------------------------------

TDialogHexOptions::TDialogHexOptions(THexEditorOptions& options, QWidget* parent)
    : TDialogSimple(CleanCaption(LanguageText(cStrEditorOptions)), LanguageText(cStrAllowsToConfig),
                    parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("TDialogHexOptions"));
    // The title joins the product name and the hex editor caption, cleaned by CleanCaption.
    setWindowTitle(QLatin1String(cProductName) + QStringLiteral(" - ") +
                   CleanCaption(LanguageText(cStrHexEditor)));
    m_settings = new TFrameHexEditorSettings(this);
    Panel()->addWidget(m_settings);
    btnOK = AddFooterButton(QStringLiteral("&OK"), QDialog::Accepted, "btnOK");
    // As the default button, OK is pressed by Enter, which reaches done with Accepted.
    btnOK->setDefault(true);
    btnCancel = AddFooterButton(QStringLiteral("&Cancel"), "btnCancel");
    // Cancel is wired to reject explicitly, so it closes through done without any check.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The page shows the group as it is when the dialog is built; ShowOptionsDialog copies the
    // active editor into the group before building it.
    m_settings->LoadFrom(m_options);
}

void TDialogHexOptions::done(int result)
{
    // Only acceptance is validated; any other result closes the dialog and leaves the group
    // untouched.
    if (result == QDialog::Accepted) {
        const TFrameHexEditorSettings::TRefusal refusal = m_settings->Check();
        if (!refusal.Message.isEmpty()) {
            ShowMessageBox(LanguageText(cStrError), refusal.Message, MB_OK | MB_ICONERROR);
            refusal.Control->setFocus();
            // Returning before QDialog::done keeps the dialog open with focus on the refused
            // control, and because StoreTo has not run, the group is unchanged.
            return;
        }
        m_settings->StoreTo(m_options);
    }
    QDialog::done(result);
}

/*
 * Builds the print settings page and its header and footer editors, and moves their values between
 * the widgets and a TPrintOptions group. Load fills the margin fields, check boxes and colour
 * pickers, and fills the six header and footer fields through SetStoredText. Apply reads all of
 * them back the same way, turning each field into RTF with StoredText. Field contents pass through
 * TRichParagraph lists: ParagraphsOfField and SetFieldParagraphs convert between a field's blocks
 * and those lists, and FormatOf and FontOf map each run's TFontSpec to a Qt character format and
 * back. The toolbar's style actions change whole lines of the focused field, and the margin fields
 * hold their numbers in the unit chosen in cbUnits.
 */
#include "printing/wdgPrintPage.h"

#include "options/uPrintOptions.h"
#include "options/wdgColorPicker.h"
#include "printing/uPrintEngine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Millimetres in one unit of cbUnits, by index: mm, cm, inches, thousandths of an inch.
// UnitChanged converts through millimetres with these factors.
constexpr double cMillimetresPerUnit[] = {1.0, 10.0, 25.4, 0.0254};

TColor ColorOf(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// Maps a TFontSpec to a character format. A size under 1 becomes 1 point, and a colour of clNone
// is drawn black, so every run gets a visible foreground.
QTextCharFormat FormatOf(const TFontSpec& font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.Name});
    format.setFontPointSize(std::max(font.Size, 1));
    format.setFontWeight(font.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Italic);
    format.setFontUnderline(font.Underline);
    format.setForeground(ToQColor(font.Color == clNone ? clBlack : font.Color));
    return format;
}

// The reverse of FormatOf, with fallbacks for what a format may leave unset. No family takes the
// default header and footer font's name, no point size gives 10, any weight from DemiBold up
// counts as bold, and no foreground brush means black.
TFontSpec FontOf(const QTextCharFormat& format)
{
    TFontSpec font;
    const QStringList families = format.fontFamilies().toStringList();
    font.Name = families.isEmpty() ? DefaultHeaderFooterFont().Name : families.first();
    font.Size = format.fontPointSize() > 0 ? qRound(format.fontPointSize()) : 10;
    font.Bold = format.fontWeight() >= QFont::DemiBold;
    font.Italic = format.fontItalic();
    font.Underline = format.fontUnderline();
    font.Color =
        format.foreground().style() == Qt::NoBrush ? clBlack : ColorOf(format.foreground().color());
    return font;
}

// Selects the whole block of the cursor's position.
QTextCursor LineCursor(const QTextCursor& at)
{
    QTextCursor line(at);
    line.movePosition(QTextCursor::StartOfBlock);
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return line;
}

// The format of a line's first character (the block's own format for an empty line).
QTextCharFormat LineFormat(const QTextCursor& at)
{
    QTextCursor first(at);
    first.movePosition(QTextCursor::StartOfBlock);
    // A block's length counts its closing separator, so a length of 1 is an empty line. Otherwise
    // the cursor selects the first character, and charFormat reports that character's format.
    if (first.block().length() > 1) {
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return first.charFormat();
    }
    return first.block().charFormat();
}
} // namespace

double MarginValue(const QString& text)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    // The C locale is tried first, then the system one. "2.5" always parses; "2,5" parses as 2.5
    // only where the system locale uses a decimal comma; anything else yields 0.
    if (!ok)
        value = QLocale::system().toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

QList<TRichParagraph> ParagraphsOfField(const QTextEdit& field)
{
    QList<TRichParagraph> paragraphs;
    const QTextDocument* document = field.document();
    // Each block becomes one paragraph, and each non-empty fragment in it becomes one run with the
    // fragment's font, so an empty line in the middle stays as a paragraph without runs.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        TRichParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && !fragment.text().isEmpty())
                paragraph.Runs.append({fragment.text(), FontOf(fragment.charFormat())});
        }
        paragraphs.append(paragraph);
    }
    // A field's document always has one block: an empty field holds no line.
    if (paragraphs.size() == 1 && paragraphs.first().Runs.isEmpty())
        paragraphs.clear();
    return paragraphs;
}

void SetFieldParagraphs(QTextEdit& field, const QList<TRichParagraph>& paragraphs)
{
    field.clear();
    QTextCursor cursor(field.document());
    // The default font is set before anything is inserted, so an empty list leaves a field whose
    // first typing uses that font.
    cursor.setCharFormat(FormatOf(DefaultHeaderFooterFont()));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // Blocks are separated rather than ended, so n paragraphs give n blocks, matching
        // ParagraphsOfField's one paragraph per block.
        if (i > 0)
            cursor.insertBlock();
        const TRichParagraph& paragraph = paragraphs[i];
        const TFontSpec blockFont =
            paragraph.Runs.isEmpty() ? DefaultHeaderFooterFont() : paragraph.Runs.first().Font;
        // The block's own character format takes the first run's font, or the default font for an
        // empty paragraph. LineFormat reads it back for an empty line, so such a line keeps its
        // font before anything is typed.
        cursor.setBlockCharFormat(FormatOf(blockFont));
        cursor.setCharFormat(FormatOf(blockFont));
        for (const TRichRun& run : paragraph.Runs)
            cursor.insertText(run.Text, FormatOf(run.Font));
    }
    // After loading, the caret's typing format returns to the default and the document is marked
    // unmodified.
    field.setCurrentCharFormat(FormatOf(DefaultHeaderFooterFont()));
    field.document()->setModified(false);
}

THeaderFooterEditor::THeaderFooterEditor(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* box = new QGroupBox(caption, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    m_toolbar = new QToolBar(box);
    m_toolbar->setObjectName(QStringLiteral("tbHeaderFooter"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    // Adds a text-only toolbar action with an object name and connects its trigger to the handler
    // in this widget's context.
    const auto add = [this](const QString& text, const char* name, std::function<void()> run) {
        QAction* action = m_toolbar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, std::move(run));
    };
    add(QStringLiteral("Font"), "actFont", [this] {
        // Without a focused field there is no line to change, so no dialog is shown.
        if (!ActiveField())
            return;
        bool ok = false;
        // The dialog starts from the font of the caret's line.
        const QFont font = QFontDialog::getFont(&ok, LineFont(), this);
        if (ok)
            SetLineFont(font);
    });
    add(QStringLiteral("Bold"), "actBold", [this] { ToggleLineStyle(lsBold); });
    add(QStringLiteral("Italic"), "actItalic", [this] { ToggleLineStyle(lsItalic); });
    add(QStringLiteral("Underline"), "actUnderline", [this] { ToggleLineStyle(lsUnderline); });
    m_toolbar->addSeparator();
    add(QStringLiteral("Page number"), "actPageNumber",
        [this] { InsertMacro(QStringLiteral("$PAGENUM$")); });
    add(QStringLiteral("Num. pages"), "actPageCount",
        [this] { InsertMacro(QStringLiteral("$PAGECOUNT$")); });
    add(QStringLiteral("Time"), "actTime", [this] { InsertMacro(QStringLiteral("$TIME$")); });
    add(QStringLiteral("Date"), "actDate", [this] { InsertMacro(QStringLiteral("$DATE$")); });
    add(QStringLiteral("Title"), "actTitle", [this] { InsertMacro(QStringLiteral("$TITLE$")); });

    auto* fields = new QGridLayout;
    const char* const names[] = {"edLeft", "edCenter", "edRight"};
    const char* const captions[] = {"Left", "Center", "Right"};
    // Column i holds a caption in row 0 and its field in row 1. Indices 0, 1 and 2 are Left,
    // Center and Right, the alignment numbers that StoredText and SetStoredText take.
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(new QLabel(QString::fromLatin1(captions[i]), box), 0, i);
        m_fields[i] = new QTextEdit(box);
        m_fields[i]->setObjectName(QString::fromLatin1(names[i]));
        // Pasted or dropped text arrives plain; styles come only from the toolbar and from
        // SetStoredText.
        m_fields[i]->setAcceptRichText(false);
        m_fields[i]->setLineWrapMode(QTextEdit::NoWrap);
        // Four line heights of the widget's font, so a few lines show without the field growing.
        m_fields[i]->setFixedHeight(m_fields[i]->fontMetrics().lineSpacing() * 4);
        SetFieldParagraphs(*m_fields[i], {});
        fields->addWidget(m_fields[i], 1, i);
    }
    layout->addLayout(fields);
    auto* options = new QHBoxLayout;
    chkLine = new QCheckBox(QStringLiteral("Line"), box);
    chkBox = new QCheckBox(QStringLiteral("Box"), box);
    chkShadow = new QCheckBox(QStringLiteral("Shadow"), box);
    chkMirror = new QCheckBox(QStringLiteral("Mirror position"), box);
    for (QCheckBox* check : {chkLine, chkBox, chkShadow, chkMirror})
        options->addWidget(check);
    options->addWidget(new QLabel(QStringLiteral("Shading"), box));
    cpShading = new TColorPicker(box);
    options->addWidget(cpShading);
    options->addWidget(new QLabel(QStringLiteral("Line color"), box));
    cpLine = new TColorPicker(box);
    options->addWidget(cpLine);
    options->addStretch();
    layout->addLayout(options);
    // Re-evaluated on every focus change in the application, and once here for the start state, so
    // the actions are enabled only while one of the three fields, or a widget inside one, has the
    // focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateToolbar(); });
    UpdateToolbar();
}

QTextEdit* THeaderFooterEditor::ActiveField() const
{
    const QWidget* focus = QApplication::focusWidget();
    // All three fields are checked. A null focus, as when no window of the application is active,
    // gives nullptr.
    for (QTextEdit* field : m_fields)
        if (focus && (focus == field || field->isAncestorOf(focus)))
            return field;
    return nullptr;
}

void THeaderFooterEditor::UpdateToolbar()
{
    const bool enabled = ActiveField() != nullptr;
    for (QAction* action : m_toolbar->actions())
        action->setEnabled(enabled);
}

QString THeaderFooterEditor::StoredText(int alignment) const
{
    const QList<TRichParagraph> paragraphs = ParagraphsOfField(*m_fields[alignment]);
    // An empty field stores an empty string rather than RTF; otherwise the bytes from WriteRtf are
    // taken as Latin-1 text.
    return paragraphs.isEmpty() ? QString() : QString::fromLatin1(WriteRtf(paragraphs));
}

void THeaderFooterEditor::SetStoredText(int alignment, const QString& stored)
{
    // The stored text is parsed with the default header and footer font as its base, and
    // SetFieldParagraphs replaces the whole field content.
    SetFieldParagraphs(*m_fields[alignment],
                       ParagraphsOfStoredText(stored, DefaultHeaderFooterFont()));
}

void THeaderFooterEditor::InsertMacro(const QString& macro)
{
    // Inserts at the field's own caret, replacing any selection, in the current typing format.
    if (QTextEdit* field = ActiveField())
        field->textCursor().insertText(macro);
}

QFont THeaderFooterEditor::LineFont() const
{
    QTextEdit* field = ActiveField();
    // Without a focused field a default QFont is returned.
    if (!field)
        return QFont();
    const QTextCharFormat format = LineFormat(field->textCursor());
    QFont font = format.font();
    // The family list is copied explicitly when the format holds one, so the font carries the same
    // families as the line.
    if (!format.fontFamilies().toStringList().isEmpty())
        font.setFamilies(format.fontFamilies().toStringList());
    return font;
}

void THeaderFooterEditor::SetLineFont(const QFont& font)
{
    QTextEdit* field = ActiveField();
    if (!field)
        return;
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    // pointSizeF is not positive for a font sized in pixels, so 10 points is used then.
    format.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    // A separate cursor over the whole caret line is used, so the field's own caret and selection
    // stay where they were.
    QTextCursor line = LineCursor(field->textCursor());
    line.mergeCharFormat(format);
    // The character merge changes the existing text, the block merge covers the empty-line case
    // that LineFormat reads, and the current-format merge applies to the text typed next.
    line.mergeBlockCharFormat(format);
    field->mergeCurrentCharFormat(format);
}

void THeaderFooterEditor::ToggleLineStyle(TLineStyle style)
{
    QTextEdit* field = ActiveField();
    if (!field)
        return;
    // The new state is the opposite of the line's first character. A line that begins bold becomes
    // all normal, even where later runs were not bold.
    const QTextCharFormat current = LineFormat(field->textCursor());
    // Only the toggled property is set in this format, so merging keeps every other attribute of
    // each run.
    QTextCharFormat format;
    switch (style) {
    case lsBold:
        format.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        break;
    case lsItalic:
        format.setFontItalic(!current.fontItalic());
        break;
    case lsUnderline:
        format.setFontUnderline(!current.fontUnderline());
        break;
    }
    QTextCursor line = LineCursor(field->textCursor());
    line.mergeCharFormat(format);
    line.mergeBlockCharFormat(format);
    field->mergeCurrentCharFormat(format);
}

TPrintPage::TPrintPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintPage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* margins = new QGroupBox(QStringLiteral("Margins"), this);
    auto* form = new QGridLayout(margins);
    cbUnits = new QComboBox(margins);
    cbUnits->setObjectName(QStringLiteral("cbUnits"));
    cbUnits->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("Inches"),
                       QStringLiteral("Thousandths Of Inches")});
    form->addWidget(new QLabel(QStringLiteral("Units"), margins), 0, 0);
    form->addWidget(cbUnits, 0, 1, 1, 3);
    const char* const captions[] = {
        "Left",   "Right",       "Top",          "Bottom",          "Header",
        "Footer", "Left indent", "Right indent", "Internal margin", "Gutter"};
    // Labels and fields go two pairs to a grid row below the units row. Margin i sits in row 1 +
    // i/2, with its label in column (i%2)*2 and its field next to it; Footer, i = 5, lands in row
    // 3, columns 2 and 3.
    for (int i = 0; i < 10; ++i) {
        edMargins[i] = new QLineEdit(margins);
        edMargins[i]->setObjectName(QStringLiteral("edMargin%1").arg(i));
        form->addWidget(new QLabel(QString::fromLatin1(captions[i]), margins), 1 + i / 2,
                        (i % 2) * 2);
        form->addWidget(edMargins[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    top->addWidget(margins);
    auto* optionsBox = new QGroupBox(QStringLiteral("Options"), this);
    auto* options = new QVBoxLayout(optionsBox);
    chkLineNumbers = new QCheckBox(QStringLiteral("Line numbers"), optionsBox);
    chkNumbersInMargin = new QCheckBox(QStringLiteral("Print line numbers in margin"), optionsBox);
    chkMirrorMargins = new QCheckBox(QStringLiteral("Mirror margins"), optionsBox);
    chkSyntax = new QCheckBox(QStringLiteral("Syntax print"), optionsBox);
    chkWrap = new QCheckBox(QStringLiteral("Wrap lines"), optionsBox);
    chkColors = new QCheckBox(QStringLiteral("Use colors"), optionsBox);
    for (QCheckBox* check :
         {chkLineNumbers, chkNumbersInMargin, chkMirrorMargins, chkSyntax, chkWrap, chkColors})
        options->addWidget(check);
    options->addStretch();
    top->addWidget(optionsBox);
    layout->addLayout(top);
    Header = new THeaderFooterEditor(QStringLiteral("Header"), this);
    Header->setObjectName(QStringLiteral("Header"));
    Footer = new THeaderFooterEditor(QStringLiteral("Footer"), this);
    Footer->setObjectName(QStringLiteral("Footer"));
    layout->addWidget(Header);
    layout->addWidget(Footer);
    // The combo box's index is the unit index used in cMillimetresPerUnit.
    connect(cbUnits, &QComboBox::currentIndexChanged, this, &TPrintPage::UnitChanged);
}

void TPrintPage::UnitChanged(int unit)
{
    // An index outside the four units, such as -1 from a cleared combo, or the unit already shown,
    // changes nothing.
    if (unit < 0 || unit > 3 || unit == m_unit)
        return;
    // The fields are read in the old unit and shown in the new one.
    for (QLineEdit* field : edMargins) {
        // For example, 20 in mm shown as inches is 20 × 1 / 25.4 = 0.787402 at 6 significant
        // digits. A field that is not a number becomes 0.
        const double mm = MarginValue(field->text()) * cMillimetresPerUnit[m_unit];
        field->setText(QString::number(mm / cMillimetresPerUnit[unit], 'g', 6));
    }
    // m_unit is updated only after every field is converted, since each conversion reads the old
    // unit.
    m_unit = unit;
}

void TPrintPage::Load(const TPrintOptions& options)
{
    // The stored unit is clamped to the four units and made current before the combo is set. With
    // the signal blocked, UnitChanged does not convert the texts already in the fields, and the
    // stored values below are shown as they are, in that unit.
    m_unit = std::clamp(options.UnitSystem(), 0, 3);
    {
        const QSignalBlocker block(cbUnits);
        cbUnits->setCurrentIndex(m_unit);
    }
    const double values[] = {options.Left(),
                             options.Right(),
                             options.Top(),
                             options.Bottom(),
                             options.Header(),
                             options.Footer(),
                             options.LeftHFTextIndent(),
                             options.RightHFTextIndent(),
                             options.HFInternalMargin(),
                             options.Gutter()};
    // values follows the order of edMargins, so index i pairs with the i-th field.
    for (int i = 0; i < 10; ++i)
        edMargins[i]->setText(QString::number(values[i], 'g', 6));
    chkLineNumbers->setChecked(options.LineNumbers());
    chkNumbersInMargin->setChecked(options.LineNumbersInMargin());
    chkMirrorMargins->setChecked(options.MirrorMargins());
    chkSyntax->setChecked(options.Highlight());
    chkWrap->setChecked(options.Wrap());
    chkColors->setChecked(options.Colors());
    Header->SetStoredText(0, options.HeaderLeft());
    Header->SetStoredText(1, options.HeaderCenter());
    Header->SetStoredText(2, options.HeaderRight());
    Footer->SetStoredText(0, options.FooterLeft());
    Footer->SetStoredText(1, options.FooterCenter());
    Footer->SetStoredText(2, options.FooterRight());
    Header->chkLine->setChecked(options.HeaderLine());
    Header->chkBox->setChecked(options.HeaderBox());
    Header->chkShadow->setChecked(options.HeaderShaded());
    Header->chkMirror->setChecked(options.HeaderMirrorPosition());
    Header->cpShading->SetColor(options.HeaderShadedColor());
    Header->cpLine->SetColor(options.HeaderLineColor());
    Footer->chkLine->setChecked(options.FooterLine());
    Footer->chkBox->setChecked(options.FooterBox());
    Footer->chkShadow->setChecked(options.FooterShaded());
    Footer->chkMirror->setChecked(options.FooterMirrorPosition());
    Footer->cpShading->SetColor(options.FooterShadedColor());
    Footer->cpLine->SetColor(options.FooterLineColor());
}

void TPrintPage::Apply(TPrintOptions& options) const
{
    // The margins are saved in the unit shown, without conversion, together with that unit.
    options.SetUnitSystem(m_unit);
    double v[10];
    for (int i = 0; i < 10; ++i)
        v[i] = MarginValue(edMargins[i]->text());
    options.SetLeft(v[0]);
    options.SetRight(v[1]);
    options.SetTop(v[2]);
    options.SetBottom(v[3]);
    options.SetHeader(v[4]);
    options.SetFooter(v[5]);
    options.SetLeftHFTextIndent(v[6]);
    options.SetRightHFTextIndent(v[7]);
    options.SetHFInternalMargin(v[8]);
    options.SetGutter(v[9]);
    options.SetLineNumbers(chkLineNumbers->isChecked());
    options.SetLineNumbersInMargin(chkNumbersInMargin->isChecked());
    options.SetMirrorMargins(chkMirrorMargins->isChecked());
    options.SetHighlight(chkSyntax->isChecked());
    options.SetWrap(chkWrap->isChecked());
    options.SetColors(chkColors->isChecked());
    options.SetHeaderLeft(Header->StoredText(0));
    options.SetHeaderCenter(Header->StoredText(1));
    options.SetHeaderRight(Header->StoredText(2));
    options.SetFooterLeft(Footer->StoredText(0));
    options.SetFooterCenter(Footer->StoredText(1));
    options.SetFooterRight(Footer->StoredText(2));
    options.SetHeaderLine(Header->chkLine->isChecked());
    options.SetHeaderBox(Header->chkBox->isChecked());
    options.SetHeaderShaded(Header->chkShadow->isChecked());
    options.SetHeaderMirrorPosition(Header->chkMirror->isChecked());
    options.SetHeaderShadedColor(Header->cpShading->Color());
    options.SetHeaderLineColor(Header->cpLine->Color());
    options.SetFooterLine(Footer->chkLine->isChecked());
    options.SetFooterBox(Footer->chkBox->isChecked());
    options.SetFooterShaded(Footer->chkShadow->isChecked());
    options.SetFooterMirrorPosition(Footer->chkMirror->isChecked());
    options.SetFooterShadedColor(Footer->cpShading->Color());
    options.SetFooterLineColor(Footer->cpLine->Color());
}

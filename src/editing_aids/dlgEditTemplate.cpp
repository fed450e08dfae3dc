/*
 * Builds the template dialog from a name field, a scheme combo box and a source editor. It
 * converts the body between the template file's CR LF breaks and the editor's LF. The combo box
 * lists the schemes in GetHighlighters order, so its index is the scheme index the editor takes,
 * and picking an entry re-highlights the body at once. OK runs TemplateProblem on the name and
 * body before the dialog may close.
 */
#include "editing_aids/dlgEditTemplate.h"

#include "options/dmHL.h"
#include "options/uTemplateOptions.h"
#include "platform/uDesktop.h"
#include "platform/wdgSourceEditor.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogEditTemplate::TDialogEditTemplate(const QString& completeShortcut, QWidget* parent)
    : TDialogSimple(QStringLiteral("Edit Template"),
                    QStringLiteral("Use templates later by pressing %1 after name of template in "
                                   "Brennsholt Tessary.")
                        .arg(completeShortcut),
                    parent)
{
    setObjectName(QStringLiteral("dlgEditTemplate"));
    setMinimumSize(500, 300);
    setSizeGripEnabled(true);

    auto* form = new QFormLayout;
    eACName = new QLineEdit(this);
    eACName->setObjectName(QStringLiteral("eACName"));
    form->addRow(QStringLiteral("Name:"), eACName);
    cbHighlighter2 = new QComboBox(this);
    cbHighlighter2->setObjectName(QStringLiteral("cbHighlighter2"));
    const TdmHighlighters& schemes = GetHighlighters();
    for (int i = 0; i < schemes.Count(); ++i)
        cbHighlighter2->addItem(schemes.SchemeName(i));
    form->addRow(QStringLiteral("Scheme:"), cbHighlighter2);
    Panel()->addLayout(form);

    Panel()->addWidget(new QLabel(QStringLiteral("Code:"), this));
    mACEdit = new TSourceEditor(this);
    mACEdit->setObjectName(QStringLiteral("mACEdit"));
    mACEdit->SetGutterVisible(false);
    TFontSpec font;
    font.Name = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    font.Size = 9;
    mACEdit->SetFont(font);
    Panel()->addWidget(mACEdit, 1);

    connect(cbHighlighter2, &QComboBox::currentIndexChanged, this,
            [this](int index) { mACEdit->SetHighlighter(index); });

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    // The combo box already shows entry 0 after its first addItem, so this selection may emit no
    // signal. SetHighlighter therefore also sets the editor's scheme directly.
    SetHighlighter(0);
}

void TDialogEditTemplate::SetTemplate(const QString& name, int highlighter, const QString& body)
{
    eACName->setText(name);
    SetHighlighter(highlighter);
    QString text = body;
    // The editor is set to LF and gets LF-only text. The text goes in through the editor's load
    // calls rather than as an edit.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mACEdit->SetLineBreakStyle(lbUnix);
    mACEdit->BeginLoad(text.toUtf8().size());
    mACEdit->AppendLoad(text.toUtf8());
    mACEdit->EndLoad();
}

QString TDialogEditTemplate::Name() const
{
    return eACName->text().trimmed();
}

QString TDialogEditTemplate::Body() const
{
    QString text = QString::fromUtf8(mACEdit->Utf8Text());
    // CR LF is turned into LF first, then any lone CR, so every break is a single LF before each
    // one becomes CR LF. For example "a\rb\r\nc" gives "a\r\nb\r\nc". Swapping the first two steps
    // would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

int TDialogEditTemplate::Highlighter() const
{
    // currentIndex is -1 while the box is empty; that counts as 0.
    return std::max(0, cbHighlighter2->currentIndex());
}

void TDialogEditTemplate::SetHighlighter(int position)
{
    // An index outside the box's entries falls back to the first scheme.
    if (position < 0 || position >= cbHighlighter2->count())
        position = 0;
    cbHighlighter2->setCurrentIndex(position);
    mACEdit->SetHighlighter(position);
}

void TDialogEditTemplate::accept()
{
    // The name is checked as typed, untrimmed. A problem keeps the dialog open and stays in
    // m_problem for LastProblem.
    m_problem = TemplateProblem(eACName->text(), Body());
    if (!m_problem.isEmpty()) {
        ShowMessageBox(QStringLiteral("Error"), m_problem, MB_OK | MB_ICONERROR);
        return;
    }
    TDialogSimple::accept();
}

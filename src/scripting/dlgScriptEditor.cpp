/*
 * Shows one script's code in a source editor and saves it when the dialog is accepted. The
 * constructor loads the text from whichever catalogue folder holds the name, the user's folder
 * first. done writes the editor's UTF-8 text only to the user's folder, so an edited shipped
 * script turns into a user copy. The help page opens from a footer button or a plain F1.
 */
#include "scripting/dlgScriptEditor.h"

#include "base/uLanguage.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uGeneralOptions.h"
#include "platform/uDesktop.h"
#include "platform/uFileWriter.h"
#include "platform/wdgSourceEditor.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int cStrDescription = 296;
constexpr int cStrName = 181;
constexpr int cStrCode = 182;
} // namespace

TDialogScriptEditor::TDialogScriptEditor(const TScriptCatalogue& catalogue, const QString& name,
                                         QWidget* parent)
    : TDialogSimple(name, GetLanguage().Entry(cStrDescription), parent)
    , m_catalogue(catalogue)
    , m_name(name)
{
    setObjectName(QStringLiteral("dlgScriptEditor"));
    setMinimumSize(560, 400);
    setSizeGripEnabled(true);

    auto* form = new QFormLayout;
    edtName = new QLineEdit(QFileInfo(name).completeBaseName(), this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setReadOnly(true);
    form->addRow(GetLanguage().Entry(cStrName), edtName);
    Panel()->addLayout(form);
    Panel()->addWidget(new QLabel(GetLanguage().Entry(cStrCode), this));

    edCode = new TSourceEditor(this);
    edCode->setObjectName(QStringLiteral("edCode"));
    TFontSpec font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 9; // 12 pixels at 96 dots an inch
    edCode->SetFont(font);
    // A name ending in ".js", in any case, gets the JavaScript scheme; every other name gets the
    // VBS scheme.
    const bool js = name.endsWith(QLatin1String(".js"), Qt::CaseInsensitive);
    edCode->SetHighlighter(GetHighlighters().FindSchemeByExtension(js ? QStringLiteral("*.js")
                                                                      : QStringLiteral("*.vbs")));
    Panel()->addWidget(edCode, 1);

    QString text;
    QString error;
    // A name found in neither folder, or a file that cannot be read, leaves the editor empty; the
    // read error is not shown.
    const QString path = catalogue.PathOf(name);
    if (!path.isEmpty() && TScriptCatalogue::ReadScript(path, text, error)) {
        const QByteArray utf8 = text.toUtf8();
        // The load goes in three steps: BeginLoad takes the UTF-8 byte count (not the character
        // count), then the bytes, then EndLoad.
        edCode->BeginLoad(utf8.size());
        edCode->AppendLoad(utf8);
        edCode->EndLoad();
    }

    auto* help = AddFooterButton(QStringLiteral("&Help"), "btnHelp");
    connect(help, &QPushButton::clicked, this, [] { ShowScriptsHelp(); });
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
}

QString TDialogScriptEditor::Code() const
{
    return QString::fromUtf8(edCode->Utf8Text());
}

bool TDialogScriptEditor::ShowScriptsHelp()
{
    return ShowHelpPage(GetApplicationOptions().General().ProgramFolder(),
                        QStringLiteral("scripts.html"));
}

void TDialogScriptEditor::keyPressEvent(QKeyEvent* event)
{
    // Only F1 with no modifier opens help here; Shift+F1 and other keys go to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowScriptsHelp();
        return;
    }
    TDialogSimple::keyPressEvent(event);
}

void TDialogScriptEditor::done(int result)
{
    // The error is cleared before every close, so SaveError describes only the latest attempt.
    m_saveError.clear();
    // The file is written only on OK and only when the editor reports a change, so opening and
    // accepting a shipped script does not copy it.
    if (result == cResultOk && edCode->IsModified()) {
        // If the folder cannot be made, the failure shows up as the writer's open error.
        QDir().mkpath(m_catalogue.UserFolder());
        TFileWriter writer(m_catalogue.UserPathOf(m_name));
        // Open, Write and Commit stop at the first failure, and its ErrorString becomes SaveError.
        if (!writer.Open() || !writer.Write(edCode->Utf8Text()) || !writer.Commit()) {
            m_saveError = writer.ErrorString();
            ShowMessageBox(QStringLiteral("Error"), m_saveError, MB_OK | MB_ICONERROR);
            // Returning without calling the base done keeps the dialog open with the text intact,
            // so the user can try again or cancel.
            return;
        }
    }
    TDialogSimple::done(result);
}

// TMainDialog: the web validator (its worker, the Web Validator panel and the Validators toolbar's
// version selectors) and the fold-scan worker.

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "webtools/pnlMessages.h"
#include "webtools/uValidatorThread.h"
#include "webtools/uWebValidator.h"

#include <QComboBox>
#include <QPointer>
#include <memory>

namespace
{
struct TVersionSelector {
    const char* Name;
    TGeneralOptions::TWebVersion Which;
    int Count;
    const char* (*ItemName)(int);
};
constexpr TVersionSelector cSelectors[] = {
    {"cbWebHTML", TGeneralOptions::wvHTML, hvHtmlVersionCount, HtmlVersionName},
    {"cbWebCSS", TGeneralOptions::wvCSS, cvCssVersionCount, CssVersionName},
    {"cbWebPHP", TGeneralOptions::wvPHP, pvPhpVersionCount, PhpVersionName},
    {"cbWebWML", TGeneralOptions::wvWML, mvWmlVersionCount, WmlVersionName},
};

int StoredVersion(const TGeneralOptions& general, TGeneralOptions::TWebVersion which)
{
    switch (which) {
    case TGeneralOptions::wvCSS:
        return general.IdxValidatorCSS();
    case TGeneralOptions::wvPHP:
        return general.IdxValidatorPHP();
    case TGeneralOptions::wvHTML:
        return general.IdxValidatorHTML();
    case TGeneralOptions::wvWML:
        return general.IdxValidatorWML();
    }
    return 0;
}
} // namespace

// What one validation works on, copied from the page in the window's thread, and what it found.
struct TValidationRun {
    QPointer<TFormSource> Form;
    QByteArray Text;
    TWebDocument Document = TWebDocument::wdHtml;
    // All four stored version indexes are copied whatever Document is.
    TWebVersionChoice Versions;
    QList<TWebMessageRow> Rows;
};

void TMainDialog::CreateWebToolsActions()
{
    // The panel starts hidden; ShowValidation shows it only when a run finds rows, and
    // PrepareValidation hides it again when there is nothing to check.
    pnlMessages = new TPanelMessages(this);
    addDockWidget(Qt::BottomDockWidgetArea, pnlMessages);
    pnlMessages->hide();
    // The panel reports line then column, while SetCaretPosition takes column first, hence the
    // swapped order. The jump goes to whichever form is active now, not to the one that was
    // validated.
    connect(pnlMessages, &TPanelMessages::GoToRequested, this, [this](int line, int column) {
        TFormSource* form = ActiveSourceForm();
        if (!form)
            return;
        form->Page().SetCaretPosition(column, line);
        form->Page().Focus();
    });

    m_validator = new TValidatorThread(this);
    m_validator->setObjectName(QStringLiteral("ValidatorThread"));
    // One run object is shared by the three steps through this pointer, which every lambda keeps
    // alive. PrepareValidation fills it, the middle step reads only its Text, Document and
    // Versions and writes Rows without touching the window, and ShowValidation reads the result.
    auto run = std::make_shared<TValidationRun>();
    m_validator->SetSteps(
        [this, run] { return PrepareValidation(*run); },
        [run] { run->Rows = WebMessageRows(run->Text, run->Document, run->Versions); },
        [this, run] { ShowValidation(*run); });
    m_foldScanner = new TScanKeywordThread(this);
    m_foldScanner->setObjectName(QStringLiteral("ScanKeywordThread"));
    // The job asks for the active form when it runs, so it rescans whichever page is in front
    // then, not the one that was active at the request.
    m_foldScanner->SetJob([this] {
        if (TFormSource* form = ActiveSourceForm())
            form->RescanFoldRegions();
    });
    m_workers.Register(m_validator);
    m_workers.Register(m_foldScanner);
    m_validator->start(QThread::LowPriority);
    m_foldScanner->start(QThread::LowPriority);

    TActionList& actions = Actions();
    actions.Add(
        cmd::actViewValidator, QStringLiteral("Web Validator"), {},
        [this] {
            TGeneralOptions& general = GetApplicationOptions().General();
            // Turning the option off hides the panel at once. Turning it on only asks for a run,
            // and the panel appears once that run yields rows.
            general.SetWebValidator(!general.WebValidator());
            if (!general.WebValidator())
                pnlMessages->hide();
            else
                WakeWorkers();
        },
        [](QAction& action) {
            action.setChecked(GetApplicationOptions().General().WebValidator());
        },
        true);

    const TGeneralOptions& general = GetApplicationOptions().General();
    for (const TVersionSelector& selector : cSelectors) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(selector.Name));
        combo->setFocusPolicy(Qt::NoFocus);
        // Items are added at 0 to Count-1, so a combo index is the stored option index itself;
        // picking item 2 stores 2.
        for (int i = 0; i < selector.Count; ++i)
            combo->addItem(QString::fromLatin1(selector.ItemName(i)));
        combo->setCurrentIndex(StoredVersion(general, selector.Which));
        const TGeneralOptions::TWebVersion which = selector.Which;
        // activated fires only on a user's choice, not on the setCurrentIndex above, so seeding
        // the combo neither writes the option back nor wakes the workers.
        connect(combo, &QComboBox::activated, this, [this, which](int index) {
            TGeneralOptions& options = GetApplicationOptions().General();
            switch (which) {
            case TGeneralOptions::wvCSS:
                options.SetIdxValidatorCSS(index);
                break;
            case TGeneralOptions::wvPHP:
                options.SetIdxValidatorPHP(index);
                break;
            case TGeneralOptions::wvHTML:
                options.SetIdxValidatorHTML(index);
                break;
            case TGeneralOptions::wvWML:
                options.SetIdxValidatorWML(index);
                break;
            }
            WakeWorkers();
        });
        combo->hide(); // until the Validators toolbar takes it
    }
}

void TMainDialog::WakeWorkers()
{
    // Returns while the window is being destroyed, or when no validator worker was made.
    if (m_destroying || !m_validator)
        return;
    // The fold scan and the validation are requested independently: the first needs folding on in
    // the active editor, the second needs the validator option on.
    if (TFormSource* form = ActiveSourceForm();
        form && form->Editor().Flag(TEditorFlag::efCodeFolding))
        m_foldScanner->Request();
    if (GetApplicationOptions().General().WebValidator())
        m_validator->Request();
}

void TMainDialog::StopWebToolsWorkers()
{
    if (!m_validator)
        return;
    m_workers.Unregister(m_validator);
    m_workers.Unregister(m_foldScanner);
    m_validator->Stop();
    m_foldScanner->Stop();
}

// Returns true only after copying everything a run needs. With no form, or with the option off,
// the panel is cleared and hidden; for a page whose highlighter scheme maps to no web document,
// the rows are emptied but the panel is left as it is.
bool TMainDialog::PrepareValidation(TValidationRun& run)
{
    if (m_destroying)
        return false;
    const TGeneralOptions& general = GetApplicationOptions().General();
    TFormSource* form = general.WebValidator() ? ActiveSourceForm() : nullptr;
    if (!form) {
        pnlMessages->Clear();
        pnlMessages->hide();
        return false;
    }
    const TPageSource& page = form->Page();
    // The kind of document is judged from the highlighter's scheme name, not from the file's name.
    const std::optional<TWebDocument> document =
        WebDocumentOfScheme(GetHighlighters().SchemeName(page.HighlighterIndex()));
    if (!document) {
        pnlMessages->SetRows({});
        return false;
    }
    run.Form = form;
    // The text is copied now, so the middle step works on these bytes and not on the live buffer.
    run.Text = page.Buffer().Utf8Text().toByteArray();
    run.Document = *document;
    run.Versions.Html = general.IdxValidatorHTML();
    run.Versions.Css = general.IdxValidatorCSS();
    run.Versions.Php = general.IdxValidatorPHP();
    run.Versions.Wml = general.IdxValidatorWML();
    // The run object is reused, so rows from the previous run are dropped here.
    run.Rows.clear();
    return true;
}

void TMainDialog::ShowValidation(const TValidationRun& run)
{
    // Another page made active meanwhile has a run of its own coming.
    if (m_destroying || !run.Form || run.Form != ActiveSourceForm() ||
        !GetApplicationOptions().General().WebValidator())
        return;
    // New rows replace the old ones. An empty result never opens the panel: a hidden panel stays
    // hidden, and a visible one stays open showing no rows.
    pnlMessages->SetRows(run.Rows);
    if (!run.Rows.isEmpty())
        pnlMessages->show();
}

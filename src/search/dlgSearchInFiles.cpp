/*
 * Two setup dialogs are built here, Search in Files and Replace in Files, together with a progress
 * dialog that runs a TThreadFindReplace over the job. The setup dialogs follow the same order as
 * the Find dialogs: Build lays out the shared widgets, the replace dialog fills grid row 1 between
 * the find row and the file-mask row, and AddOkCancel comes last. The progress dialog starts the
 * worker on its first show and shows each file as it begins. It gathers result lines and counters,
 * and ends through RunEnded, either on Finished or when the thread stops without it. While the run
 * is going, the close box, Escape and Cancel all ask before stopping, and m_asking holds off the
 * close until the question is answered.
 */
#include "search/dlgSearchInFiles.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uDesktop.h"
#include "search/uSearchInFiles.h"
#include "search/wdgFolders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QComboBox* NewTextCombo(QWidget* parent, const char* name)
{
    QComboBox* combo = NewHistoryCombo(parent, name);
    // Every text combo in these dialogs gets the same minimum width, so their rows line up.
    combo->setMinimumWidth(320);
    return combo;
}
} // namespace

TDialogSearchInFiles::TDialogSearchInFiles(QWidget* parent)
    : TDialogSearchInFiles(LanguageText(382), LanguageText(394), parent)
{
    setObjectName(QStringLiteral("TDialogSearchInFiles"));
    AddOkCancel();
}

TDialogSearchInFiles::TDialogSearchInFiles(const QString& caption, const QString& description,
                                           QWidget* parent)
    : TDialogSimple(caption, description, parent)
{
    Build();
}

void TDialogSearchInFiles::Build()
{
    m_texts = new QGridLayout;
    auto* findLabel = new QLabel(LanguageText(238), this);
    cboFindText = NewTextCombo(this, "cboFindText");
    findLabel->setBuddy(cboFindText);
    popRegExp = CreateRegExpMenu(this, cboFindText, [this] { chkRegExpr->setChecked(true); });
    btnRegExp = CreateRegExpButton(this, popRegExp);
    m_texts->addWidget(findLabel, 0, 0);
    m_texts->addWidget(cboFindText, 0, 1);
    m_texts->addWidget(btnRegExp, 0, 2);
    auto* maskLabel = new QLabel(LanguageText(393) + QStringLiteral(":"), this);
    cboFileTypes = NewTextCombo(this, "cboFileTypes");
    maskLabel->setBuddy(cboFileTypes);
    // Row 1 stays empty here. TDialogReplaceInFiles puts its replace row there.
    m_texts->addWidget(maskLabel, 2, 0);
    m_texts->addWidget(cboFileTypes, 2, 1);
    m_texts->setColumnStretch(1, 1);
    Panel()->addLayout(m_texts);

    gbSearchOptions = new QGroupBox(LanguageText(250), this);
    gbSearchOptions->setObjectName(QStringLiteral("gbSearchOptions"));
    auto* options = new QGridLayout(gbSearchOptions);
    const auto check = [this, options](int entry, const char* name, int row, int column) {
        auto* box = new QCheckBox(LanguageText(entry), gbSearchOptions);
        box->setObjectName(QLatin1String(name));
        options->addWidget(box, row, column);
        return box;
    };
    cbSearchCaseSensitive = check(240, "cbSearchCaseSensitive", 0, 0);
    cbSearchWholeWords = check(241, "cbSearchWholeWords", 1, 0);
    chkRegExpr = check(244, "chkRegExpr", 2, 0);
    chkSkipBinary = check(390, "chkSkipBinary", 3, 0);
    ckkAddOpenedFiles = check(395, "ckkAddOpenedFiles", 0, 1);
    chkSkipbakFiles = check(396, "chkSkipbakFiles", 1, 1);
    chkInFolder = check(389, "chkInFolder", 2, 1);
    chkRecurse = check(391, "chkRecurse", 3, 1);
    Panel()->addWidget(gbSearchOptions);

    FrameFolders = new TFrameFolders(this);
    FrameFolders->setMinimumHeight(120);
    Panel()->addWidget(FrameFolders, 1);

    // The folder list and Recurse work only with In Folder checked. The direct call sets their
    // state for the box's initial value.
    connect(chkInFolder, &QCheckBox::toggled, this, [this] { UpdateFolderControls(); });
    UpdateFolderControls();
}

void TDialogSearchInFiles::UpdateFolderControls()
{
    const bool on = chkInFolder->isChecked();
    FrameFolders->SetListEnabled(on);
    chkRecurse->setEnabled(on);
}

void TDialogSearchInFiles::AddOkCancel()
{
    AddOkCancelButtons(btnOK, btnCancel);
}

// ---------------------------------------------------------------------------------------------

TDialogReplaceInFiles::TDialogReplaceInFiles(QWidget* parent)
    : TDialogSearchInFiles(LanguageText(397), LanguageText(398), parent)
{
    setObjectName(QStringLiteral("TDialogReplaceInFiles"));
    auto* label = new QLabel(LanguageText(239), this);
    cbReplaceText = NewTextCombo(this, "cbReplaceText");
    label->setBuddy(cbReplaceText);
    m_texts->addWidget(label, 1, 0);
    m_texts->addWidget(cbReplaceText, 1, 1);
    // The replace combo is created after the file-mask combo, so without these calls Tab would
    // reach it last.
    setTabOrder(cboFindText, cbReplaceText);
    setTabOrder(cbReplaceText, cboFileTypes);
    AddOkCancel();
}

// ---------------------------------------------------------------------------------------------

TDialogProgressSearch::TDialogProgressSearch(const QString& title, const QString& caption,
                                             const QString& description, const TSearchJob& job,
                                             QWidget* parent)
    : TDialogSimple(caption, description, parent)
    , m_job(job)
{
    setObjectName(QStringLiteral("TDialogProgressSearch"));
    setWindowTitle(title);
    // These placeholders show until the first FileStarted.
    lFile = new QLabel(QStringLiteral("Please wait..."), this);
    lFile->setObjectName(QStringLiteral("lFile"));
    lDir = new QLabel(QStringLiteral("analyzing..."), this);
    lDir->setObjectName(QStringLiteral("lDir"));
    for (QLabel* label : {lFile, lDir}) {
        label->setMinimumWidth(420);
        // Plain text keeps file and folder names that contain '<' from being read as markup.
        label->setTextFormat(Qt::PlainText);
        Panel()->addWidget(label);
    }
    btnCancel = AddFooterButton(QStringLiteral("&Cancel"), "btnCancel");
    // Cancel goes through close, so while the run is going it reaches closeEvent and the question.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

TDialogProgressSearch::~TDialogProgressSearch()
{
    // The worker's destructor stops the run and waits for it.
    m_worker.reset();
}

void TDialogProgressSearch::showEvent(QShowEvent* event)
{
    TDialogSimple::showEvent(event);
    // m_started keeps a second show, after a hide, from starting another run.
    if (!m_started)
        Start();
}

void TDialogProgressSearch::Start()
{
    m_started = true;
    m_finished = false;
    m_worker = std::make_unique<TThreadFindReplace>(m_job);
    TThreadFindReplace* worker = m_worker.get();
    connect(worker, &TThreadFindReplace::FileStarted, this, &TDialogProgressSearch::FileStarted);
    connect(worker, &TThreadFindReplace::ResultsReady, this,
            &TDialogProgressSearch::ResultsArrived);
    connect(worker, &TThreadFindReplace::Finished, this,
            [this](const TSearchCounters& counters) { RunEnded(counters, false); });
    // A stopped run raises no Finished: the thread's own end closes the dialog then.
    connect(worker, &QThread::finished, this, [this] {
        if (!m_finished)
            RunEnded(m_worker->Counters(), true);
    });
    worker->start();
}

void TDialogProgressSearch::FileStarted(const QString& fileName)
{
    const QFileInfo info(fileName);
    // For the file "/src/a.cpp", the labels read "a.cpp" and "/src/". For a file in the root, the
    // path "/" already ends in a slash and is not doubled.
    lFile->setText(info.fileName());
    QString folder = info.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    lDir->setText(folder);
    // The heading and description labels are looked up by object name on each file. The counters
    // shown are those of the last ResultsArrived.
    findChild<QLabel*>(QStringLiteral("lblHeading"))->setText(SearchHeaderCaption(m_job.FindText));
    findChild<QLabel*>(QStringLiteral("lblDescription"))->setText(SearchProgressText(m_counters));
}

void TDialogProgressSearch::ResultsArrived(const QStringList& lines,
                                           const TSearchCounters& counters)
{
    // Lines are appended in the order their batches arrive.
    m_lines += lines;
    m_counters = counters;
}

void TDialogProgressSearch::RunEnded(const TSearchCounters& counters, bool stopped)
{
    m_finished = true;
    m_stopped = stopped;
    m_counters = counters;
    // The error is read only once the thread has ended. A Finished signal handled while the thread
    // is still running leaves m_error unchanged.
    if (m_worker->isFinished())
        m_error = m_worker->Error();
    // The question stays on screen until it is answered; the dialog closes after it.
    if (!m_asking)
        close();
}

void TDialogProgressSearch::closeEvent(QCloseEvent* event)
{
    // Once the run has ended, closing proceeds normally.
    if (m_finished) {
        TDialogSimple::closeEvent(event);
        return;
    }
    // While the run is going, the window stays open, and the question decides what happens next.
    event->ignore();
    AskCancel();
}

void TDialogProgressSearch::done(int result)
{
    // Escape ends up here: the same question as the close box.
    if (!m_finished) {
        // The dialog stays open. done is not passed on until the run has ended.
        AskCancel();
        return;
    }
    TDialogSimple::done(result);
}

void TDialogProgressSearch::AskCancel()
{
    // This stops a second question, for example from Escape pressed while the close-box question
    // is open.
    if (m_asking)
        return;
    m_asking = true;
    // The message box is modal. If the run ends while it is shown, RunEnded records the end but
    // leaves the closing to this method.
    const int answer = ShowMessageBox(QString(), QStringLiteral("Do you really want to cancel?"),
                                      MB_YESNO | MB_ICONQUESTION);
    m_asking = false;
    // Terminate does not close the dialog. The thread's end later reaches RunEnded with stopped
    // set, and that closes it.
    if (answer == IDYES && m_worker)
        m_worker->Terminate();
    // If the run ended while the question was open, the dialog closes now, whatever the answer
    // was.
    if (m_finished)
        close();
}

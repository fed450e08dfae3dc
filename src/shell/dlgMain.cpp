#include "shell/dlgMain.h"

#include "options/uApplicationOptions.h"
#include "platform/uInstanceEndpoint.h"
#include "platform/uSettingsStore.h"
#include "shell/uConfig.h"
#include "shell/uHistory.h"
#include "shell/uLanguage.h"
#include "shell/uUtils.h"
#include "shell/wdgLanguage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <exception>

TMainDialog::TMainDialog(TInstanceEndpoint* endpoint, QWidget* parent)
    : QMainWindow(parent)
    , m_receiver(*this)
    , m_endpoint(endpoint)
    , m_openLog(qEnvironmentVariable("TESSARY_TEST_OPEN_LOG"))
{
    setWindowTitle(QString::fromLatin1(cProductName));
    lvOpenFiles = new QListWidget(this);
    lvOpenFiles->setObjectName(QStringLiteral("lvOpenFiles"));
    setCentralWidget(lvOpenFiles);
    resize(800, 600);
    FormCreate();
}

TMainDialog::~TMainDialog()
{
    if (m_endpoint)
        m_endpoint->SetHandler({});
}

void TMainDialog::FormCreate()
{
    TRegistry registry;
    ResetOldToolbarLayout(registry);

    // The groups this window needs, in their load order; the editor and gutter groups are loaded
    // by every new text window instead.
    TApplicationOptions& options = GetApplicationOptions();
    options.General().Load();
    options.Console().Load();
    options.Scripts().Load();
    options.Print().Load();
    m_recentFiles.Load();

    // "hwnd" names the running copy: its process id here. Bookkeeping only, so errors are ignored.
    try {
        if (registry.OpenKey(SettingsRoot(), true)) {
            registry.WriteInteger(QStringLiteral("hwnd"),
                                  qint32(QCoreApplication::applicationPid()));
            registry.CloseKey();
        }
    } catch (const ERegistryError&) {
    }

    if (!m_endpoint)
        return;
    m_receiver.SetDrain([this] { m_endpoint->DeliverWaiting(); });
    m_endpoint->SetHandler(
        [this](quint32 kind, const QByteArray& data, const std::function<void()>& reply) {
            // No error may pass into the event loop: report it as any failed command would.
            try {
                m_receiver.ReceiveRecord(kind, data, reply);
            } catch (const std::exception& error) {
                ShowMessageBox(QStringLiteral("Error"), QString::fromLocal8Bit(error.what()),
                               MB_OK | MB_ICONERROR);
            }
        });
}

void TMainDialog::SetStartupCommandLine(const TCommandLine& commandLine)
{
    m_startupCommandLine = commandLine;
}

void TMainDialog::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;

    TGeneralOptions& general = GetApplicationOptions().General();
    TRegistry registry;
    general.SetLang(
        ChooseLanguage(GetLanguage(), general.Lang(), general.ProgramFolder(), registry));
    ApplyLanguage(this);

    if (m_startupCommandLine) {
        // The print and theme switches (m_startupCommandLine->Action) act once their commands
        // exist.
        RunStartupCommandLine(*m_startupCommandLine, *this, general.OpenLastFile(),
                              [] { return ReadLastOpenFiles(); });
    }
    Log(QStringLiteral("started\t%1").arg(QCoreApplication::applicationPid()));
}

void TMainDialog::OpenFile(const QString& fileName)
{
    const QString path = ResolveFileName(fileName, QDir::currentPath());
    const int column = m_requestedColumn;
    const int line = m_requestedLine;
    m_requestedColumn = -1;
    m_requestedLine = -1;
    if (path.isEmpty())
        return;
    // A file that is open already is shown again, not opened twice.
    QListWidgetItem* item = nullptr;
    const QList<QListWidgetItem*> found = lvOpenFiles->findItems(path, Qt::MatchExactly);
    if (!found.isEmpty())
        item = found.front();
    else {
        item = new QListWidgetItem(path, lvOpenFiles);
        item->setData(Qt::UserRole, true);
    }
    if (column != -1 || line != -1)
        item->setToolTip(QStringLiteral("line %1, column %2").arg(line).arg(column));
    lvOpenFiles->setCurrentItem(item);
    Log(QStringLiteral("open\t%1\t%2\t%3").arg(path).arg(column).arg(line));
}

void TMainDialog::SetRequestedCaret(int column, int line)
{
    m_requestedColumn = column;
    m_requestedLine = line;
}

QStringList TMainDialog::OpenedFiles() const
{
    QStringList files;
    for (int i = 0; i < lvOpenFiles->count(); ++i)
        files.append(lvOpenFiles->item(i)->text());
    return files;
}

QStringList TMainDialog::OpenedFileNames() const
{
    QStringList files;
    for (int i = 0; i < lvOpenFiles->count(); ++i)
        if (lvOpenFiles->item(i)->data(Qt::UserRole).toBool())
            files.append(lvOpenFiles->item(i)->text());
    return files;
}

void TMainDialog::closeEvent(QCloseEvent* event)
{
    // Bookkeeping at exit: a failure here must never keep the program from closing.
    if (GetApplicationOptions().General().OpenLastFile())
        WriteLastOpenFiles(OpenedFileNames());
    m_recentFiles.Save();
    QMainWindow::closeEvent(event);
}

void TMainDialog::OpenFileAt(const QString& fileName, int column, int line)
{
    SetRequestedCaret(column, line);
    OpenFile(fileName);
}

void TMainDialog::NewUntitledPage()
{
    ++m_untitledCount;
    auto* item =
        new QListWidgetItem(QStringLiteral("Untitled%1").arg(m_untitledCount), lvOpenFiles);
    lvOpenFiles->setCurrentItem(item);
    Log(QStringLiteral("new"));
}

void TMainDialog::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainDialog::ChangeDirectory(const QString& folder)
{
    // A folder that is gone is no error: the hand-off's names are already absolute.
    QDir::setCurrent(folder);
}

void TMainDialog::Log(const QString& line) const
{
    if (m_openLog.isEmpty())
        return;
    QFile file(m_openLog);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

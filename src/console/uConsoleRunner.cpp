#include "console/uConsoleRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace
{
bool IsFish(const QString& shell)
{
    return QFileInfo(shell).fileName() == QLatin1String("fish");
}
} // namespace

QString ConsoleShell(const QString& shellVariable)
{
    static const QStringList known = {QStringLiteral("sh"),   QStringLiteral("bash"),
                                      QStringLiteral("dash"), QStringLiteral("ksh"),
                                      QStringLiteral("mksh"), QStringLiteral("zsh"),
                                      QStringLiteral("fish")};
    const QFileInfo info(shellVariable);
    if (!shellVariable.isEmpty() && info.isAbsolute() && info.isExecutable() &&
        known.contains(info.fileName()))
        return shellVariable;
    return QStringLiteral("/bin/sh");
}

QString QuoteForShell(const QString& text, const QString& shell)
{
    QString quoted = text;
    if (IsFish(shell)) {
        // Inside fish's single quotes only \\ and \' are special.
        quoted.replace(u'\\', QStringLiteral("\\\\"));
        quoted.replace(u'\'', QStringLiteral("\\'"));
        return u'\'' + quoted + u'\'';
    }
    // POSIX single quotes hold everything but the quote itself, which is closed, escaped and
    // opened again.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// ---- The marker ----

TConsoleOutputFilter::TConsoleOutputFilter(const QString& marker)
    : m_marker(marker)
{
}

QString TConsoleOutputFilter::Feed(const QString& chunk)
{
    if (m_finished || m_marker.isEmpty()) {
        // The line break that ends the marker may come in a chunk of its own.
        if (std::exchange(m_dropLineBreak, false) && chunk.startsWith(u'\n'))
            return chunk.mid(1);
        return chunk;
    }
    QString text = m_held + chunk;
    m_held.clear();
    if (const qsizetype at = text.indexOf(m_marker); at >= 0) {
        m_finished = true;
        qsizetype after = at + m_marker.size();
        if (after < text.size() && text[after] == u'\n')
            ++after;
        else if (after == text.size())
            m_dropLineBreak = true;
        return text.left(at) + text.mid(after);
    }
    // Hold back the longest end of the text that may begin the marker.
    for (qsizetype keep = std::min(text.size(), m_marker.size() - 1); keep > 0; --keep)
        if (m_marker.startsWith(QStringView(text).right(keep))) {
            m_held = text.right(keep);
            text.chop(keep);
            break;
        }
    return text;
}

QString TConsoleOutputFilter::Flush()
{
    QString held;
    held.swap(m_held);
    return held;
}

// ---- The runner ----

TConsoleRunner::TConsoleRunner(QObject* parent)
    : QObject(parent)
    , m_shell(ConsoleShell(qEnvironmentVariable("SHELL")))
{
}

TConsoleRunner::~TConsoleRunner()
{
    EndProcess();
}

QString TConsoleRunner::MarkerCommand(const QString& marker)
{
    // The marker is printed in two halves, so the command line itself never holds it: a program
    // that reads the shell's input (cat, say) cannot end the run by echoing it.
    const qsizetype half = marker.size() / 2;
    return QStringLiteral("printf '%s%s\\n' '%1' '%2'").arg(marker.left(half), marker.mid(half));
}

void TConsoleRunner::Run(const QString& command)
{
    EndProcess();
    const QString marker =
        QStringLiteral("--tessary-end-%1%2--")
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    m_filter = TConsoleOutputFilter(marker);
    m_decoder = QStringDecoder(QStringDecoder::Utf8);

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setProgram(m_shell);
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir())
        m_process->setWorkingDirectory(m_folder);
    // A group of its own, so Stop reaches whatever the shell started.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    QProcess* process = m_process;
    connect(process, &QProcess::readyRead, this, [this, process] {
        if (process == m_process)
            ReadOutput();
    });
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            ProcessEnded();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart) {
            emit Output(
                QStringLiteral("Cannot start %1: %2\n").arg(m_shell, process->errorString()));
            ProcessEnded();
        }
    });
    m_running = true;
    m_process->start(QIODevice::ReadWrite);

    QString input = command;
    input.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    input.replace(u'\r', u'\n');
    if (!input.isEmpty() && !input.endsWith(u'\n'))
        input += u'\n';
    input += MarkerCommand(marker) + QStringLiteral("\nexit\n");
    m_process->write(input.toUtf8());
    // A program that reads its input gets the end of it, rather than waiting for a console that
    // cannot type to it.
    m_process->closeWriteChannel();
}

void TConsoleRunner::ReadOutput()
{
    const QString text = m_filter.Feed(m_decoder.decode(m_process->readAll()));
    const bool finished = m_filter.Finished() && m_running;
    if (!text.isEmpty())
        emit Output(text);
    if (finished) {
        m_running = false;
        emit Finished();
    }
}

void TConsoleRunner::ProcessEnded()
{
    if (!m_process)
        return;
    if (m_process->bytesAvailable() > 0)
        ReadOutput();
    if (const QString rest = m_filter.Flush(); !rest.isEmpty())
        emit Output(rest);
    if (m_running) {
        m_running = false;
        emit Finished();
    }
}

void TConsoleRunner::EndProcess()
{
    m_running = false;
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        if (const qint64 pid = process->processId(); pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process->kill();
        process->waitForFinished(2000);
    }
    process->deleteLater();
}

void TConsoleRunner::Stop()
{
    EndProcess();
}

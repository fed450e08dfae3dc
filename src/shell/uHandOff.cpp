/*
 * Builds and parses the two hand-off records, gathers and opens the requests a running copy
 * receives through them, and decides at start-up whether this copy runs or hands its command line
 * over. A folder record sets the folder against which the next argument block's relative names are
 * resolved. That block then passes through collect, an optional drain and, only at the outermost
 * call, act. OnlyOneCheck gives both records, folder first, to the endpoint when another copy
 * holds the lock.
 */
#include "shell/uHandOff.h"

#include "base/uConfig.h"
#include "platform/uDesktop.h"
#include "platform/uSettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>
#include <cstring>
#include <exception>

namespace
{

// Cuts at the first zero byte because the argument record uses zero bytes as terminators and a
// folder record may hold none.
QByteArray ProgramText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A zero byte would end the string early and shift every later one.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

} // namespace

QByteArray BuildFolderRecord(const QString& folder)
{
    return ProgramText(folder);
}

QByteArray BuildArgumentRecord(const QString& programPath, const QStringList& arguments)
{
    // Four bytes are reserved and then filled with the count; for program "/bin/e" with arguments
    // "a" and "b" the count is 3 and the record is 4 + 7 + 2 + 2 = 15 bytes.
    QByteArray record(4, '\0');
    qToLittleEndian<qint32>(qint32(arguments.size() + 1), record.data());
    record += ProgramText(programPath);
    record += '\0';
    for (const QString& argument : arguments) {
        record += ProgramText(argument);
        record += '\0';
    }
    return record;
}

bool ParseFolderRecord(const char* data, qsizetype size, QString& folder)
{
    // The path must start with "/" and contain no zero byte, so the record's bytes are exactly the
    // path.
    if (data == nullptr || size <= 0 || data[0] != '/' ||
        std::memchr(data, 0, size_t(size)) != nullptr)
        return false;
    folder = QString::fromUtf8(data, size);
    return true;
}

bool ParseArgumentRecord(const char* data, qsizetype size, QStringList& strings)
{
    if (data == nullptr || size < 4)
        return false;
    const qint32 count = qFromLittleEndian<qint32>(data);
    // Every string takes at least its terminator, so a larger count cannot be right.
    if (count < 1 || count > size - 4)
        return false;
    QStringList result;
    result.reserve(count);
    qsizetype position = 4;
    // Each string ends at the next zero byte in the remaining bytes; a missing terminator fails
    // rather than reading past size.
    for (qint32 i = 0; i < count; ++i) {
        const void* zero = std::memchr(data + position, 0, size_t(size - position));
        if (zero == nullptr)
            return false;
        const qsizetype length = static_cast<const char*>(zero) - (data + position);
        result.append(QString::fromUtf8(data + position, length));
        position += length + 1;
    }
    // Bytes after the last declared string make the record malformed; strings is changed only on
    // success.
    if (position != size)
        return false;
    strings = result;
    return true;
}

THandOffReceiver::THandOffReceiver(TMainWindowOperations& window)
    : m_window(window)
{
}

void THandOffReceiver::SetDrain(std::function<void()> drain)
{
    m_drain = std::move(drain);
}

void THandOffReceiver::ReceiveRecord(quint32 kind, const QByteArray& data,
                                     const std::function<void()>& reply)
{
    // The stored folder is cleared first, so a malformed folder record leaves none rather than an
    // earlier one.
    if (kind == cFolderRecordKind) {
        m_folder.clear();
        QString folder;
        if (!ParseFolderRecord(data.constData(), data.size(), folder))
            return;
        m_folder = folder;
        m_window.ChangeDirectory(folder);
        return;
    }
    if (kind != cArgumentRecordKind)
        return;
    QStringList strings;
    if (!ParseArgumentRecord(data.constData(), data.size(), strings)) {
        m_folder.clear();
        return;
    }

    ++m_depth;
    // Also when an error passes through: the depth goes down, and the outermost call leaves an
    // empty list behind.
    struct TLeave {
        THandOffReceiver& Receiver;
        ~TLeave()
        {
            if (--Receiver.m_depth == 0)
                Receiver.m_pending.clear();
        }
    } leave{*this};

    // mid(1) drops the sender's program path.
    Collect(strings.mid(1));
    if (reply)
        reply();
    // The drain may call ReceiveRecord again; those nested calls only collect, since the depth is
    // then above 1.
    if (m_drain)
        m_drain();
    if (m_depth == 1)
        Act();
}

void THandOffReceiver::Collect(const QStringList& arguments)
{
    // Falls back to this copy's working directory when no folder record came before; either way
    // the folder is used once.
    const QString folder = m_folder.isEmpty() ? QDir::currentPath() : m_folder;
    m_folder.clear();
    // The placeholder goes in first, so the list holds requests exactly when its size exceeds 1.
    if (m_pending.isEmpty())
        m_pending.append(TOpenRequest{});
    const TCommandLine commandLine = ParseCommandLine(arguments);
    if (!commandLine.ScriptFile.isEmpty())
        m_scripts.append(ResolveFileName(commandLine.ScriptFile, folder));
    if (commandLine.Files.isEmpty()) {
        // A script alone brings the window up and runs: no new page for it.
        if (commandLine.ScriptFile.isEmpty())
            m_pending.append(TOpenRequest{});
        else
            m_window.BringToFront();
        return;
    }
    for (TOpenRequest request : commandLine.Files) {
        request.FileName = ResolveFileName(request.FileName, folder);
        m_pending.append(request);
    }
}

void THandOffReceiver::Act()
{
    // Each pass takes the requests as a batch and shrinks the list to the placeholder before
    // opening, so hand-offs collected during an open form a new batch and the loop runs again.
    while (m_pending.size() > 1) {
        const QList<TOpenRequest> batch = m_pending.mid(1);
        m_pending.resize(1);
        m_window.BringToFront();
        for (const TOpenRequest& request : batch) {
            if (request.FileName.isEmpty()) {
                m_window.NewUntitledPage();
                continue;
            }
            CreateEmptyFileIfMissing(request.FileName);
            // One file that cannot be opened must not cost the others.
            try {
                m_window.OpenFileAt(request.FileName, request.Column, request.Line);
            } catch (const std::exception& error) {
                ShowMessageBox(QStringLiteral("Error"), QString::fromLocal8Bit(error.what()),
                               MB_OK | MB_ICONERROR);
            }
        }
    }
    while (!m_scripts.isEmpty())
        m_window.RunCommandLineScript(m_scripts.takeFirst());
}

bool OnlyOneCheck(TInstanceEndpoint& endpoint, const QString& programPath,
                  const QStringList& arguments, int waitMs)
{
    // A missing value or a settings error leaves the single-copy check on.
    bool onlyOne = true;
    try {
        TRegistry registry;
        if (registry.OpenKeyReadOnly(SettingsRoot())) {
            if (registry.ValueExists(QStringLiteral("OnlyOne")))
                onlyOne = registry.ReadBool(QStringLiteral("OnlyOne"));
            registry.CloseKey();
        }
    } catch (const ERegistryError&) {
        onlyOne = true;
    }
    if (!onlyOne)
        return true;
    if (!endpoint.IsAvailable()) {
        qWarning("%s: %s; running without the single-copy check", cProductName,
                 qUtf8Printable(endpoint.ErrorText()));
        return true;
    }

    const QList<THandOffFrame> frames = {
        {cFolderRecordKind, BuildFolderRecord(QDir::currentPath())},
        {cArgumentRecordKind, BuildArgumentRecord(programPath, arguments)}};
    // The lock holder may still be starting and not listen yet, or be ending and about to free the
    // lock: keep trying both for a while before the arguments are given up.
    QElapsedTimer timer;
    timer.start();
    // Each round tries to take the lock, then to deliver to its holder, pausing 50 ms until waitMs
    // has passed.
    for (;;) {
        if (endpoint.TryBecomeRunningCopy())
            return true;
        if (endpoint.SendToRunningCopy(frames))
            return false;
        if (timer.elapsed() >= waitMs)
            return false;
        QThread::msleep(50);
    }
}

/*
 * Tests the single-copy machinery at two levels. First, TInstanceEndpoint in this process: the
 * private per-user folder, the lock only one holder can own, framed records paired per sender and
 * answered, and the cut-off for oversized frames. Second, the built program run as separate
 * processes. These share a log file named in TESSARY_TEST_OPEN_LOG, whose "started" and "open"
 * lines show which copy ran and what it opened. The process tests cover hand-off and exit of
 * second copies, the OnlyOne setting, recovery after a hard kill, and switches that must run
 * without a display or side effects.
 */
#include "base/uConfig.h"
#include "platform/uInstanceEndpoint.h"
#include "platform/uSettingsStore.h"
#include "shell/uHandOff.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace
{

// lstat reports a symlink itself rather than its target, and the 07777 mask keeps only permission
// bits; 0 means the path could not be examined.
mode_t ModeOf(const QString& path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class InstanceEndpointTest : public TIsolatedTest
{
protected:
    // PrivateInstanceFolder is expected to build on this folder, as the first expectation shows.
    QString Runtime() const { return TestFolder() + QStringLiteral("/runtime"); }
};

TEST_F(InstanceEndpointTest, PrivateFolderIsTheUsersOwnAndClosedToOthers)
{
    QString error;
    const QString folder = PrivateInstanceFolder(&error);
    // On success the folder is "tessary" inside the runtime folder and only its owner can use it
    // (mode 0700).
    EXPECT_EQ(folder, Runtime() + QStringLiteral("/tessary")) << error.toStdString();
    EXPECT_EQ(ModeOf(folder), mode_t(0700));

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(PrivateInstanceFolder(), folder);
    EXPECT_EQ(ModeOf(folder), mode_t(0700)) << "access for others is taken away";

    // Replacing the folder with a symlink to another folder must give an empty result with an
    // error, and leave the endpoint unavailable.
    QDir(folder).removeRecursively();
    QDir().mkpath(TestFolder() + QStringLiteral("/elsewhere"));
    ASSERT_TRUE(QFile::link(TestFolder() + QStringLiteral("/elsewhere"), folder));
    EXPECT_EQ(PrivateInstanceFolder(&error), QString());
    EXPECT_FALSE(error.isEmpty()) << "a symlink in place of the folder is refused";
    EXPECT_FALSE(TInstanceEndpoint().IsAvailable());
}

TEST_F(InstanceEndpointTest, OnlyOneHolderOfTheLockAtATime)
{
    // Two endpoints in one process still compete for the same lock, so the second fails until the
    // first releases it.
    TInstanceEndpoint first;
    TInstanceEndpoint second;
    ASSERT_TRUE(first.IsAvailable());
    EXPECT_TRUE(first.TryBecomeRunningCopy());
    EXPECT_TRUE(first.IsListening());
    EXPECT_FALSE(second.TryBecomeRunningCopy());
    first.Release();
    // Release removes the endpoint path, which lets the second endpoint take over.
    EXPECT_FALSE(QFileInfo::exists(first.EndpointPath()));
    EXPECT_TRUE(second.TryBecomeRunningCopy());
}

TEST_F(InstanceEndpointTest, FramesArePairedPerSenderAndRepliedTo)
{
    TInstanceEndpoint endpoint;
    ASSERT_TRUE(endpoint.TryBecomeRunningCopy());
    QStringList received;
    // The handler sees each record's kind, its data and a reply callback; it logs the kind and the
    // first 8 bytes, and replies unless the data is "noreply".
    endpoint.SetHandler(
        [&](quint32 kind, const QByteArray& data, const std::function<void()>& reply) {
            received << QStringLiteral("%1 %2").arg(kind).arg(QString::fromUtf8(data.left(8)));
            if (reply && data != "noreply")
                reply();
        });

    // Sender A's folder record is read first, then all of B's hand-off, then A's block.
    QLocalSocket a;
    QLocalSocket b;
    a.connectToServer(endpoint.EndpointPath());
    ASSERT_TRUE(a.waitForConnected(cWaitDeadlineMs));
    a.write(EncodeFrames({{cFolderRecordKind, "/folderA"}}));
    ASSERT_TRUE(a.waitForBytesWritten(cWaitDeadlineMs));
    endpoint.DeliverWaiting();
    b.connectToServer(endpoint.EndpointPath());
    ASSERT_TRUE(b.waitForConnected(cWaitDeadlineMs));
    const QByteArray frames =
        EncodeFrames({{cFolderRecordKind, "/folderB"}, {cArgumentRecordKind, "blockB"}});
    // Writing B's frames one byte at a time checks that frames are reassembled across many reads.
    for (char byte : frames) { // a frame split into the smallest pieces
        b.write(&byte, 1);
        b.flush();
    }
    ASSERT_TRUE(WaitFor([&] { return received.size() == 2; }));
    a.write(EncodeFrames({{cArgumentRecordKind, "noreply"}}));
    a.flush();
    ASSERT_TRUE(WaitFor([&] { return received.size() == 4; }));
    // B's complete pair is handed on before A's held folder record, which goes out only with A's
    // block. 1547 is cFolderRecordKind and 1546 is cArgumentRecordKind.
    EXPECT_EQ(received,
              (QStringList{QStringLiteral("1547 /folderB"), QStringLiteral("1546 blockB"),
                           QStringLiteral("1547 /folderA"), QStringLiteral("1546 noreply")}));
    ASSERT_TRUE(WaitFor([&] { return b.bytesAvailable() > 0 || b.waitForReadyRead(10); }));
    // A replied argument block answers its sender with the single byte 1.
    EXPECT_EQ(b.readAll(), QByteArray("\1"));
    ASSERT_TRUE(WaitFor([&] { return a.bytesAvailable() > 0 || a.waitForReadyRead(10); }));
    EXPECT_EQ(a.readAll(), QByteArray(1, '\0')) << "an argument block not taken gets 0";
}

TEST_F(InstanceEndpointTest, AnOversizedFrameEndsTheConnection)
{
    TInstanceEndpoint endpoint;
    ASSERT_TRUE(endpoint.TryBecomeRunningCopy());
    int calls = 0;
    endpoint.SetHandler([&](quint32, const QByteArray&, const std::function<void()>&) { ++calls; });
    QLocalSocket socket;
    socket.connectToServer(endpoint.EndpointPath());
    ASSERT_TRUE(socket.waitForConnected(cWaitDeadlineMs));
    // A frame header is 8 bytes: the kind, then the body size, both little-endian.
    char header[8];
    qToLittleEndian<quint32>(cArgumentRecordKind, header);
    // One byte over cMaxFrameSize is enough for the endpoint to drop the connection from the
    // header alone, before any body is sent and without calling the handler.
    qToLittleEndian<quint32>(cMaxFrameSize + 1, header + 4);
    socket.write(header, sizeof header);
    socket.flush();
    EXPECT_TRUE(WaitFor([&] {
        // Waiting for data lets the socket notice that the other end closed.
        socket.waitForReadyRead(10);
        return socket.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(calls, 0);
}

// The built program run as separate processes with this test's private folders.
class InstanceProcessTest : public TIsolatedTest
{
protected:
    // Kills any copy still running, so no process outlives its test's private folders.
    void TearDown() override
    {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(cWaitDeadlineMs);
            }
        }
        m_processes.clear();
        TIsolatedTest::TearDown();
    }
    QString Folder(const QString& name) const
    {
        // The canonical path, with symlinks resolved, is what the expected log lines are built
        // from.
        const QString path = TestFolder() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return QFileInfo(path).canonicalFilePath();
    }
    QString LogPath() const { return TestFolder() + QStringLiteral("/open.log"); }
    QStringList LogLines() const
    {
        return QString::fromUtf8(ReadFile(LogPath())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool LogHas(const QString& line) const { return LogLines().contains(line); }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = ProgramEnvironment();
        // Every copy started with this environment logs to the same file, so one test can see all
        // copies.
        environment.insert(QStringLiteral("TESSARY_TEST_OPEN_LOG"), LogPath());
        return environment;
    }
    QProcess& Start(const QString& folder, const QStringList& arguments,
                    const QProcessEnvironment& environment = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(folder);
        // An empty environment argument means the default Environment().
        process->setProcessEnvironment(environment.isEmpty() ? Environment() : environment);
        process->start(QStringLiteral(TESSARY_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted(cWaitDeadlineMs));
        // Each QProcess is heap-allocated, so the returned reference stays valid when the vector
        // grows.
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    // Started and past its first showing: the running copy, or one running on its own.
    bool WaitStarted(const QProcess& process) const
    {
        const QString line = QStringLiteral("started\t%1").arg(process.processId());
        // WaitFor also stops once the process has exited. The final LogHas then tells "started"
        // apart from "ended without starting".
        return WaitFor([&] { return LogHas(line) || process.state() == QProcess::NotRunning; }) &&
               LogHas(line);
    }
    static QString OpenLine(const QString& path, int column = -1, int line = -1)
    {
        return QStringLiteral("open\t%1\t%2\t%3").arg(path).arg(column).arg(line);
    }
    // A second copy: it has to end by itself, and successfully. (That the running copy answers at
    // once, so that the second does not wait out its reply time, the endpoint tests show.)
    void ExpectHandedOver(QProcess& process)
    {
        ASSERT_TRUE(process.waitForFinished(cWaitDeadlineMs)) << "the second copy did not exit";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(InstanceProcessTest, ASecondCopyHandsItsFileToTheRunningCopyAndExits)
{
    const QString a = Folder(QStringLiteral("a"));
    const QString b = Folder(QStringLiteral("b"));
    QProcess& first = Start(a, {});
    ASSERT_TRUE(WaitStarted(first));

    QProcess& second = Start(b, {QStringLiteral("missing.txt"), QStringLiteral("+4")});
    ExpectHandedOver(second);
    EXPECT_TRUE(QFileInfo(b + QStringLiteral("/missing.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/missing.txt")));
    EXPECT_TRUE(WaitFor([&] {
        return LogHas(OpenLine(b + QStringLiteral("/missing.txt"), -1, 4));
    })) << LogLines().join(QLatin1Char('\n')).toStdString();
    // A single "started" line shows the second copy never ran on its own.
    EXPECT_EQ(LogLines().filter(QStringLiteral("started")).size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(InstanceProcessTest, TwoCopiesStartedTogetherBothHandOverTheirFiles)
{
    const QString a = Folder(QStringLiteral("a"));
    const QString b = Folder(QStringLiteral("b"));
    // The first copy runs from neither a nor b, so each opened name must come from its own
    // sender's folder.
    QProcess& first = Start(TestFolder(), {});
    ASSERT_TRUE(WaitStarted(first));

    QProcess& fromA = Start(a, {QStringLiteral("one.txt"), QStringLiteral("two.txt")});
    QProcess& fromB = Start(b, {QStringLiteral("three.txt")});
    ExpectHandedOver(fromA);
    ExpectHandedOver(fromB);
    EXPECT_TRUE(WaitFor([&] {
        return LogHas(OpenLine(a + QStringLiteral("/one.txt"))) &&
               LogHas(OpenLine(a + QStringLiteral("/two.txt"))) &&
               LogHas(OpenLine(b + QStringLiteral("/three.txt")));
    })) << LogLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(InstanceProcessTest, WithOnlyOneOffTwoCopiesRunSideBySide)
{
    {
        // OnlyOne is written as false before any copy starts, so the second copy runs on its own
        // and opens own.txt itself.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteBool(QStringLiteral("OnlyOne"), false);
        registry.CloseKey();
    }
    const QString a = Folder(QStringLiteral("a"));
    QProcess& first = Start(a, {});
    ASSERT_TRUE(WaitStarted(first));
    QProcess& second = Start(a, {QStringLiteral("own.txt")});
    ASSERT_TRUE(WaitStarted(second));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(LogHas(OpenLine(a + QStringLiteral("/own.txt"))));
}

TEST_F(InstanceProcessTest, ACopyKilledHardDoesNotStopTheNextFromRunning)
{
    const QString a = Folder(QStringLiteral("a"));
    QProcess& first = Start(a, {});
    ASSERT_TRUE(WaitStarted(first));
    // A copy killed this way leaves its endpoint and lock behind. The next start must still become
    // the running copy, and a third copy must hand off to it.
    first.kill(); // SIGKILL: no clean-up at all
    ASSERT_TRUE(first.waitForFinished(cWaitDeadlineMs));

    QProcess& next = Start(a, {QStringLiteral("after.txt")});
    ASSERT_TRUE(WaitStarted(next)) << "the next start must become the running copy";
    EXPECT_TRUE(LogHas(OpenLine(a + QStringLiteral("/after.txt"))));
    QProcess& third = Start(a, {QStringLiteral("third.txt")});
    ExpectHandedOver(third);
    EXPECT_TRUE(WaitFor([&] { return LogHas(OpenLine(a + QStringLiteral("/third.txt"))); }))
        << "the new running copy answers on the endpoint";
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(InstanceProcessTest, HelpVersionAndWrongSwitchesNeedNoDisplayAndTouchNothing)
{
    // Without the display variables, any attempt to open a window would fail, so these switches
    // must finish with no display at all.
    QProcessEnvironment bare = Environment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QLatin1String(name));
    const QString a = Folder(QStringLiteral("a"));
    struct TRow {
        const char* Argument;
        int ExitCode;
        const char* Output;
    };
    for (const TRow& row : {TRow{"--help", 0, "Usage: tessary"}, TRow{"--version", 0, "Tessary 3"},
                            TRow{"--colum=3", 2, "--colum=3"}}) {
        QProcess& process = Start(a, {QString::fromLatin1(row.Argument)}, bare);
        ASSERT_TRUE(process.waitForFinished(cWaitDeadlineMs)) << row.Argument;
        EXPECT_EQ(process.exitCode(), row.ExitCode) << row.Argument;
        const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_TRUE(output.contains(row.Output)) << row.Argument << ": " << output.toStdString();
        // A wrong switch exits with code 2 and prints a single line that names the switch.
        if (row.ExitCode == 2) {
            EXPECT_EQ(output.count('\n'), 1) << "one line";
        }
    }
    // None of these runs may create the settings file, the private runtime folder, or a file named
    // after the wrong switch.
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_FALSE(QFileInfo::exists(TestFolder() + QStringLiteral("/runtime/tessary")));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/--colum=3")));
}

} // namespace

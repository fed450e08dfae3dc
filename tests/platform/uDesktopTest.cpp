// What the logic asks of the desktop: message boxes through the installed handler, and opening
// documents, URLs and programs without a shell.

#include "platform/uDesktop.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cerrno>

// Each errno maps to a fixed phrase, and several codes share one phrase. EINVAL and 0 have no
// phrase of their own and fall back to "General Failure". The number printed is always the code
// that was passed in.
TEST(DesktopText, LastErrorText)
{
    const struct {
        int Code;
        const char* Text;
    } rows[] = {
        {ENOENT, "File Not Found"},
        {ENOTDIR, "Path Not Found"},
        {EACCES, "Access Denied"},
        {EPERM, "Access Denied"},
        {ENOMEM, "Insufficient Memory"},
        {EROFS, "Media Is Write Protected"},
        {ENOMEDIUM, "Device Not Ready"},
        {EBUSY, "File In Use"},
        {ETXTBSY, "File In Use"},
        {ENOSPC, "Disk Full"},
        {EDQUOT, "Disk Full"},
        {EIO, "Corrupt File Or Disk"},
        {ENOEXEC, "Not A Windows Or MSDos Program"},
        {EINVAL, "General Failure"},
        {0, "General Failure"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LastErrorText(row.Code),
                  QStringLiteral("[Error:%1] %2").arg(row.Code).arg(QString::fromLatin1(row.Text)));
    }
}

// ---- message boxes ----

namespace
{

// Holds one call as the installed message-box handler received it.
struct TRecordedBox {
    QString Caption;
    QString Text;
    int Flags = 0;
};

// Swaps in a handler that records every box and answers with m_answer, so no test blocks on a real
// dialog. The handler that was installed before is kept and put back in TearDown.
class DesktopMessageBox : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // SetMessageBoxHandler returns the handler it replaces, which is what makes restoring it
        // possible.
        m_previous =
            SetMessageBoxHandler([this](const QString& caption, const QString& text, int flags) {
                m_boxes.append({caption, text, flags});
                return m_answer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        // Clears any launcher that DesktopShellOpen tests set, so a later test starts with the
        // default opener.
        SetShellOpener({});
        TIsolatedTest::TearDown();
    }

    QList<TRecordedBox> m_boxes;
    // The answer the recording handler returns for every box. Tests change it before the call they
    // check.
    int m_answer = IDOK;

private:
    TMessageBoxHandler m_previous;
};

} // namespace

TEST_F(DesktopMessageBox, MessageBoxUsesTheApplicationTitle)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    m_answer = IDNO;
    // MessageBox with no caption uses the application name set just above, and passes the flags
    // through unchanged.
    EXPECT_EQ(MessageBox(QStringLiteral("Save?"), MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("Tessary"));
    EXPECT_EQ(m_boxes[0].Text, QStringLiteral("Save?"));
    EXPECT_EQ(m_boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(DesktopMessageBox, WithoutHandlerWritesStderrAndAnswersTheDefault)
{
    // Removing the handler exercises the fallback path. The recorder is put back at the end, so
    // TearDown still finds the fixture's own handler in place.
    const TMessageBoxHandler recorder = SetMessageBoxHandler({});
    const struct {
        int Flags;
        int Expected;
    } rows[] = {
        {MB_OK, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK}, // no third button: the first
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& row : rows) {
        // Stderr is captured afresh for each row, so each comparison sees only that row's
        // "caption: text" line.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Caption"), QStringLiteral("the text"), row.Flags),
                  row.Expected)
            << row.Flags;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: the text\n");
    }
    SetMessageBoxHandler(recorder);
}

// ---- shell open ----

namespace
{

// Builds on the message-box fixture because ShellOpen reports its failures through a message box.
class DesktopShellOpen : public DesktopMessageBox
{
protected:
    // A program that writes its argument count and then each argument on a line of its own to
    // <script>.out, through a rename so a reader never sees half of it.
    QString WriteRecorder(const QString& name)
    {
        // "$0" is the script's own path, so the output file sits next to the script. Its first
        // line is the argument count "$#", which makes a dropped or split argument visible.
        const QString path = WriteFile(
            name, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                  "> \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
        // The recorder must be executable by its owner so that it can run as the launcher or as a
        // program.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    // The lines a recorder wrote (count first), waiting for the detached process.
    static QStringList Recorded(const QString& recorder)
    {
        const QString out = recorder + QStringLiteral(".out");
        // The launched process is detached, so the file is polled until it appears.
        EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(out); })) << "nothing was started";
        QString text = QString::fromUtf8(ReadFile(out));
        // Dropping the final newline keeps split() from adding an empty last entry.
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

    QString ExpectedFailure(const QString& target, const QString& parameters, int code) const
    {
        // This is the exact text of the warning box, with the target and parameters quoted as they
        // were given.
        return QStringLiteral("Function ShellExecute(%1, %2)\nReturned: %3")
            .arg(target, parameters, LastErrorText(code));
    }
};

} // namespace

TEST_F(DesktopShellOpen, FailureShowsTheErrorBox)
{
    const QString file = WriteFile(QStringLiteral("plain.txt"), "x");
    const struct {
        const char* Name;
        QString Target;
        QString Parameters;
        QString Opener;
        int Code;
    } rows[] = {
        {"missing file", TestFolder() + QStringLiteral("/missing.txt"), QStringLiteral("-x"),
         QString(), ENOENT},
        {"path through a file", file + QStringLiteral("/inner"), QString(), QString(), ENOTDIR},
        {"empty target", QString(), QString(), QString(), ENOENT},
        {"launcher missing", file, QString(), TestFolder() + QStringLiteral("/no-opener"), ENOENT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        m_boxes.clear();
        SetShellOpener(row.Opener.isEmpty() ? WriteRecorder(QStringLiteral("opener")) : row.Opener);
        EXPECT_FALSE(ShellOpen(row.Target, row.Parameters));
        ASSERT_EQ(m_boxes.size(), 1);
        EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("Error"));
        // Only the icon bits are compared, so any button flags in the box do not affect the check.
        EXPECT_EQ(m_boxes[0].Flags & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(m_boxes[0].Text, ExpectedFailure(row.Target, row.Parameters, row.Code));
    }
}

TEST_F(DesktopShellOpen, ProgramTheSystemCannotRunFails)
{
    // Sixty-four 0x01 bytes marked executable form a file the system cannot load. Because it is
    // run with parameters, the failure is reported as ENOEXEC.
    const QString garbage = WriteFile(QStringLiteral("garbage.bin"), QByteArray(64, '\x01'));
    QFile::setPermissions(garbage, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(ShellOpen(garbage, QStringLiteral("arg")));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].Text, ExpectedFailure(garbage, QStringLiteral("arg"), ENOEXEC));
}

TEST_F(DesktopShellOpen, HostileFileNameReachesTheLauncherAsOneArgument)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    const QString name = QStringLiteral("-x;$(touch pwned) `touch pwned2` \"q\" 'a' |b&.txt");
    const QString file = WriteFile(name, "text");
    // A relative name is resolved against the working directory, so the test moves into the test
    // folder. It moves back before asserting, so a failed check does not leave the process
    // elsewhere.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestFolder()));
    // The file is a document, not a program, so the parameters are dropped. The opener receives
    // exactly one argument.
    const bool opened = ShellOpen(name, QStringLiteral("ignored; touch pwned3"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_boxes.isEmpty());
    // Relative names arrive absolute, so a leading "-" is never taken for an option.
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), file}));
    // No "pwned" files means none of the substitutions or separators in the name or parameters
    // were run by a shell.
    EXPECT_EQ(QDir(TestFolder()).entryList({QStringLiteral("pwned*")}), QStringList());
}

TEST_F(DesktopShellOpen, UrlReachesTheLauncherUnchanged)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    // The URL carries "&", ";" and a percent-escaped "$(". It must reach the opener as one
    // argument, byte for byte.
    const QString url = QStringLiteral("https://example.org/check?a=1&b=%24(id);x");
    EXPECT_TRUE(ShellOpen(url));
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), url}));
}

TEST_F(DesktopShellOpen, ProgramGetsItsParametersAsArgumentsWithoutAShell)
{
    SetShellOpener(WriteRecorder(QStringLiteral("opener")));
    const QString program = WriteRecorder(QStringLiteral("program"));
    // Parameters are split the way a shell splits words, with double quotes grouping "two three",
    // but nothing is expanded. That yields six arguments, handed straight to the program.
    EXPECT_TRUE(ShellOpen(program, QStringLiteral("one \"two three\" $(touch pwned);x `id` |y")));
    EXPECT_EQ(Recorded(program),
              (QStringList{"6", "one", "two three", "$(touch", "pwned);x", "`id`", "|y"}));
    EXPECT_EQ(QDir(TestFolder()).entryList({QStringLiteral("pwned*")}), QStringList());
}

TEST_F(DesktopShellOpen, ExecutableWithoutParametersIsOpenedNotRun)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    const QString program = WriteRecorder(QStringLiteral("program"));
    // Without parameters an executable is handed to the opener like any document. The missing
    // program.out shows it was never started.
    EXPECT_TRUE(ShellOpen(program));
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), program}));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral(".out")));
}

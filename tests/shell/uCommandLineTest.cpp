/*
 * Tests for command-line handling at start-up. ClassifyArgument sorts a single argument into a
 * kind, with a column or line number where one applies. ParseCommandLine turns the whole list into
 * files, each carrying its own caret, plus a left-over caret, one startup action, flags, job and
 * script files, and an error text. RunStartupCommandLine then drives a TMainWindowOperations. Here
 * that is TRecordingWindow, with the current directory moved to the test folder and message boxes
 * captured. The file helpers CreateEmptyFileIfMissing and ResolveFileName are tested on real files
 * and paths.
 */
#include "shell/uCommandLine.h"
#include "documents/uMainWindowOperations.h"
#include "platform/uDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <sys/stat.h>

namespace
{

using K = TArgumentKind;

// Number is checked only for column and line kinds. Other rows carry -1.
struct TClassifyCase {
    const char* Name;
    const char* Argument;
    TArgumentKind Kind;
    int Number;
};

class ClassifyArgumentTest : public ::testing::TestWithParam<TClassifyCase>
{
};

// Kinds are compared as int so that a mismatch prints readable numbers without a printer for the
// enum.
TEST_P(ClassifyArgumentTest, KindAndNumber)
{
    const TClassifyCase& row = GetParam();
    const TArgument result = ClassifyArgument(QString::fromUtf8(row.Argument));
    EXPECT_EQ(int(result.Kind), int(row.Kind)) << row.Argument;
    if (row.Kind == K::akColumn || row.Kind == K::akLine) {
        EXPECT_EQ(result.Number, row.Number) << row.Argument;
    }
}

// Slash switches and Linux long forms map to the same kinds. Letter case matters: /p and /P both
// print, /pp and /PP both preview, but /Pp and an upper-case uninstall switch are plain file
// names. A slash switch followed by extra text is a file, while an unknown -- switch is
// akWrongSwitch. A number missing or too big for int, such as 99999999999, gives -1. Each row's
// Name becomes the gtest case suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClassifyArgumentTest,
    ::testing::Values(
        TClassifyCase{"absolute_path_is_a_file", "/home/user/a.txt", K::akFileName, -1},
        TClassifyCase{"path_below_p_is_a_file", "/p/notes.txt", K::akFileName, -1},
        TClassifyCase{"print_lower", "/p", K::akPrint, -1},
        TClassifyCase{"print_upper", "/P", K::akPrint, -1},
        TClassifyCase{"print_linux", "--print", K::akPrint, -1},
        TClassifyCase{"preview_lower", "/pp", K::akPrintPreview, -1},
        TClassifyCase{"preview_upper", "/PP", K::akPrintPreview, -1},
        TClassifyCase{"preview_mixed_case_is_a_file", "/Pp", K::akFileName, -1},
        TClassifyCase{"preview_linux", "--print-preview", K::akPrintPreview, -1},
        TClassifyCase{"themes", "/I", K::akThemes, -1},
        TClassifyCase{"column", "/x:5", K::akColumn, 5},
        TClassifyCase{"column_upper_case", "/X:12", K::akColumn, 12},
        TClassifyCase{"column_without_number", "/x:", K::akColumn, -1},
        TClassifyCase{"column_too_large_gives_minus_one", "/x:99999999999", K::akColumn, -1},
        TClassifyCase{"column_with_text_is_a_file", "/x:abc", K::akFileName, -1},
        TClassifyCase{"column_then_path_is_a_file", "/x:5/a.txt", K::akFileName, -1},
        TClassifyCase{"column_linux", "--column=7", K::akColumn, 7},
        TClassifyCase{"line", "/y:40", K::akLine, 40},
        TClassifyCase{"line_without_number", "/Y:", K::akLine, -1},
        TClassifyCase{"line_linux", "--line=3", K::akLine, 3},
        TClassifyCase{"line_plus", "+25", K::akLine, 25},
        TClassifyCase{"plus_alone_is_a_file", "+", K::akFileName, -1},
        TClassifyCase{"plus_word_is_a_file", "+notes", K::akFileName, -1},
        TClassifyCase{"column_linux_without_number_is_wrong", "--column=", K::akWrongSwitch, -1},
        TClassifyCase{"misspelt_switch_is_wrong", "--colum=3", K::akWrongSwitch, -1},
        TClassifyCase{"unknown_switch_is_wrong", "--bogus", K::akWrongSwitch, -1},
        TClassifyCase{"help", "--help", K::akHelp, -1},
        TClassifyCase{"version", "--version", K::akVersion, -1},
        TClassifyCase{"end_of_switches", "--", K::akEndOfSwitches, -1},
        TClassifyCase{"empty", "", K::akEmpty, -1},
        TClassifyCase{"dash_is_a_file", "-", K::akFileName, -1},
        TClassifyCase{"uninstall_exact_case", "/uninstallbrennsholt", K::akUninstall, -1},
        TClassifyCase{"uninstall_other_case_is_a_file", "/UNINSTALLBRENNSHOLT", K::akFileName, -1}),
    [](const ::testing::TestParamInfo<TClassifyCase>& info) { return info.param.Name; });

// A TOpenRequest written as {A} carries -1 for column and line, and {A, 5, -1} is column 5. Column
// and Line hold a caret that no file took.
struct TParseCase {
    const char* Name;
    QStringList Arguments;
    QList<TOpenRequest> Files;
    int Column;
    int Line;
    TStartupAction Action;
};

class ParseCommandLineTest : public ::testing::TestWithParam<TParseCase>
{
};

TEST_P(ParseCommandLineTest, FilesCaretAndAction)
{
    const TParseCase& row = GetParam();
    const TCommandLine result = ParseCommandLine(row.Arguments);
    EXPECT_EQ(result.Files, row.Files);
    EXPECT_EQ(result.Column, row.Column);
    EXPECT_EQ(result.Line, row.Line);
    EXPECT_EQ(int(result.Action), int(row.Action));
    // Every row here is valid input, so any error text fails the row and is printed.
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
}

const QString A = QStringLiteral("a.c");
const QString B = QStringLiteral("b.c");

INSTANTIATE_TEST_SUITE_P(
    Rows, ParseCommandLineTest,
    ::testing::Values(
        TParseCase{"each_argument_is_one_file", {A, B}, {{A}, {B}}, -1, -1, TStartupAction::saNone},
        TParseCase{"a_name_with_blanks_stays_whole",
                   {QStringLiteral("/home/u/My Files/a b.txt")},
                   {{QStringLiteral("/home/u/My Files/a b.txt")}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"switch_after_the_file_applies_to_it",
                   {A, QStringLiteral("/x:5")},
                   {{A, 5, -1}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"switch_before_the_file_applies_to_it",
                   {QStringLiteral("/x:5"), A},
                   {{A, 5, -1}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"caret_goes_to_the_next_file_only",
                   {QStringLiteral("+3"), A, B},
                   {{A, -1, 3}, {B}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"trailing_caret_goes_to_the_last_file",
                   {A, B, QStringLiteral("--column=4")},
                   {{A}, {B, 4, -1}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"line_and_column_combine",
                   {QStringLiteral("+5"), A, QStringLiteral("/X:3")},
                   {{A, 3, 5}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"caret_without_a_file_is_kept_apart",
                   {QStringLiteral("/y:9")},
                   {},
                   -1,
                   9,
                   TStartupAction::saNone},
        TParseCase{"everything_after_double_dash_is_a_file",
                   {QStringLiteral("--"), QStringLiteral("/p"), QStringLiteral("+3"),
                    QStringLiteral("--x")},
                   {{QStringLiteral("/p")}, {QStringLiteral("+3")}, {QStringLiteral("--x")}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"first_action_switch_wins",
                   {QStringLiteral("/p"), A, QStringLiteral("--print-preview")},
                   {{A}},
                   -1,
                   -1,
                   TStartupAction::saPrint},
        TParseCase{"uninstall_among_others_is_ignored",
                   {QStringLiteral("/uninstallbrennsholt"), A},
                   {{A}},
                   -1,
                   -1,
                   TStartupAction::saNone},
        TParseCase{"empty_arguments_are_skipped",
                   {QString(), A, QString()},
                   {{A}},
                   -1,
                   -1,
                   TStartupAction::saNone}),
    [](const ::testing::TestParamInfo<TParseCase>& info) { return info.param.Name; });

// The error names the offending argument on a single line. "--column=x" gets its own "needs a
// number" text. --help sets Help even among files, but after "--" it is only a file name.
TEST(CommandLineTest, WrongSwitchIsReportedInOneLineAndHelpIsSeen)
{
    const TCommandLine wrong = ParseCommandLine({QStringLiteral("--colum=3"), A});
    EXPECT_TRUE(wrong.Error.contains(QStringLiteral("--colum=3")));
    EXPECT_FALSE(wrong.Error.contains(QLatin1Char('\n')));
    EXPECT_TRUE(ParseCommandLine({QStringLiteral("--column=x")})
                    .Error.contains(QStringLiteral("needs a number")));
    EXPECT_TRUE(ParseCommandLine({A, QStringLiteral("--help")}).Help);
    EXPECT_TRUE(ParseCommandLine({QStringLiteral("--version")}).Version);
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("--"), QStringLiteral("--help")}).Help);
}

// --search-in-files takes the next argument as its job file even when it looks like a switch. A
// missing job file is an error, and so is also naming files to open.
TEST(CommandLineTest, SearchInFilesTakesTheNextArgumentAsItsJobFile)
{
    const TCommandLine job =
        ParseCommandLine({QStringLiteral("--search-in-files"), QStringLiteral("--job.ini")});
    EXPECT_TRUE(job.SearchInFiles);
    EXPECT_EQ(job.SearchJobFile, QStringLiteral("--job.ini"));
    EXPECT_TRUE(job.Files.isEmpty());
    EXPECT_TRUE(job.Error.isEmpty());
    EXPECT_EQ(ParseCommandLine({QStringLiteral("--search-in-files")}).Error,
              QStringLiteral("--search-in-files needs a job file"));
    EXPECT_TRUE(ParseCommandLine({QStringLiteral("--search-in-files"), QStringLiteral("j"), A})
                    .Error.contains(QStringLiteral("opens no files")));
    EXPECT_TRUE(CommandLineHelpText().contains(QStringLiteral("--search-in-files JOBFILE")));
}

// --run-script takes the next argument as its script, even a switch-like one. Later arguments are
// still files to open.
TEST(CommandLineTest, RunScriptTakesTheNextArgumentAsItsScript)
{
    const TCommandLine line = ParseCommandLine(
        {QStringLiteral("--run-script"), QStringLiteral("--s.js"), QStringLiteral("a.txt")});
    EXPECT_EQ(line.ScriptFile, QStringLiteral("--s.js"));
    ASSERT_EQ(line.Files.size(), 1);
    EXPECT_EQ(line.Files[0].FileName, QStringLiteral("a.txt"));
    EXPECT_TRUE(line.Error.isEmpty());
    EXPECT_EQ(ParseCommandLine({QStringLiteral("--run-script")}).Error,
              QStringLiteral("--run-script needs a script file"));
    EXPECT_TRUE(CommandLineHelpText().contains(QStringLiteral("--run-script FILE")));
}

// Only a list of exactly one argument, spelled exactly in that case, counts as uninstall.
TEST(CommandLineTest, UninstallNeedsExactlyThatOneArgument)
{
    EXPECT_TRUE(IsUninstallCommandLine({QStringLiteral("/uninstallbrennsholt")}));
    EXPECT_FALSE(IsUninstallCommandLine({QStringLiteral("/uninstallbrennsholt"), A}));
    EXPECT_FALSE(IsUninstallCommandLine({QStringLiteral("/UninstallBrennsholt")}));
    EXPECT_FALSE(IsUninstallCommandLine({}));
}

// Records what the start-up asks of the main window; "bad" files fail to open.
class TRecordingWindow : public TMainWindowOperations
{
public:
    QStringList Calls;
    // The call is recorded before the throw, so a failed open still appears in Calls. Only the
    // base name is kept, so expected strings do not depend on the test folder path.
    void OpenFileAt(const QString& fileName, int column, int line) override
    {
        Calls << QStringLiteral("open %1 %2 %3")
                     .arg(QFileInfo(fileName).fileName())
                     .arg(column)
                     .arg(line);
        if (fileName.endsWith(QLatin1String("bad")))
            throw std::runtime_error("cannot open bad");
    }
    void NewUntitledPage() override { Calls << QStringLiteral("new"); }
    void BringToFront() override { Calls << QStringLiteral("front"); }
    void ChangeDirectory(const QString& folder) override
    {
        Calls << QStringLiteral("cd ") + folder;
    }
    void RunCommandLineScript(const QString& path) override
    {
        Calls << QStringLiteral("script ") + QFileInfo(path).fileName();
    }
};

// Relative names on the command line resolve against the test folder because SetUp makes it
// current. Each message box text is collected and answered with IDOK, so no dialog blocks the
// test. TearDown restores the handler and directory in reverse order before the base teardown.
class StartupCommandLineTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(TestFolder());
        m_oldHandler = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Messages << text;
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_oldHandler);
        QDir::setCurrent(m_oldCurrent);
        TIsolatedTest::TearDown();
    }
    // Each call uses a new window, so the returned calls belong to this run alone. openLastFile
    // and lastOpen feed the reopen-last-session path through a lambda that returns the given list.
    QStringList Run(const QStringList& arguments, bool openLastFile = false,
                    const QStringList& lastOpen = {})
    {
        TRecordingWindow window;
        RunStartupCommandLine(ParseCommandLine(arguments), window, openLastFile,
                              [lastOpen] { return lastOpen; });
        return window.Calls;
    }
    QStringList Messages;

private:
    QString m_oldCurrent;
    TMessageBoxHandler m_oldHandler;
};

TEST_F(StartupCommandLineTest, NamedFilesOpenInOrderAndMissingOnesAreCreatedEmpty)
{
    WriteFile(QStringLiteral("kept.txt"), "content");
    EXPECT_EQ(
        Run({QStringLiteral("kept.txt"), QStringLiteral("+2"), QStringLiteral("new.txt")}),
        (QStringList{QStringLiteral("open kept.txt -1 -1"), QStringLiteral("open new.txt -1 2")}));
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/kept.txt")), QByteArray("content"));
    const QFileInfo created(TestFolder() + QStringLiteral("/new.txt"));
    ASSERT_TRUE(created.isFile());
    EXPECT_EQ(created.size(), 0);
}

// gone.txt is skipped because it does not exist. If every listed file is missing, or reopening is
// off even with a list, an untitled page opens.
TEST_F(StartupCommandLineTest, WithoutAFileTheLastSessionOrAnUntitledPageOpens)
{
    const QString one = WriteFile(QStringLiteral("one.txt"), "1");
    const QString two = WriteFile(QStringLiteral("two.txt"), "2");
    const QString gone = TestFolder() + QStringLiteral("/gone.txt");
    EXPECT_EQ(
        Run({QStringLiteral("/x:4")}, true, {gone, one, two}),
        (QStringList{QStringLiteral("open one.txt 4 -1"), QStringLiteral("open two.txt -1 -1")}))
        << "missing files are skipped; the caret switches go to the page left active";
    EXPECT_FALSE(QFileInfo::exists(gone)) << "a reopened list never creates files";
    EXPECT_EQ(Run({}, true, {gone}), QStringList{QStringLiteral("new")});
    EXPECT_EQ(Run({}, false, {one}), QStringList{QStringLiteral("new")});
}

// The exception text reaches the user through the message box handler, and the loop goes on to the
// next file.
TEST_F(StartupCommandLineTest, AFileThatFailsToOpenIsReportedAndTheOthersStillOpen)
{
    EXPECT_EQ(
        Run({QStringLiteral("x.bad"), QStringLiteral("ok.txt")}),
        (QStringList{QStringLiteral("open x.bad -1 -1"), QStringLiteral("open ok.txt -1 -1")}));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("cannot open bad")});
    EXPECT_EQ(Run({QStringLiteral("only.bad")}),
              (QStringList{QStringLiteral("open only.bad -1 -1"), QStringLiteral("new")}))
        << "when nothing could be opened an untitled page opens instead";
}

// CreateEmptyFileIfMissing returns false and changes nothing for an existing file, a dangling
// symlink whose target stays absent, and a missing folder. The umask is set to 022 just around the
// creation so the expected mode is fixed: 0666 less 022 is 0644.
TEST_F(StartupCommandLineTest, CreatingAFileNeverReplacesOrFollowsAnything)
{
    const QString existing = WriteFile(QStringLiteral("existing.txt"), "keep");
    EXPECT_FALSE(CreateEmptyFileIfMissing(existing));
    EXPECT_EQ(ReadFile(existing), QByteArray("keep"));

    const QString target = TestFolder() + QStringLiteral("/target.txt");
    const QString link = TestFolder() + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(CreateEmptyFileIfMissing(link));
    EXPECT_FALSE(QFileInfo::exists(target)) << "a dangling symlink is not followed";

    EXPECT_FALSE(CreateEmptyFileIfMissing(TestFolder() + QStringLiteral("/no/such/folder.txt")));

    const mode_t old = ::umask(022);
    const QString fresh = TestFolder() + QStringLiteral("/fresh.txt");
    EXPECT_TRUE(CreateEmptyFileIfMissing(fresh));
    ::umask(old);
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "mode as any new file: 0666 less the umask";
}

// A relative name is joined to the folder and cleaned, so ./sub/../a.txt under /home/u becomes
// /home/u/a.txt. An absolute name is only cleaned, and an empty name stays empty.
TEST(ResolveFileNameTest, RelativeNamesJoinTheFolderAndAreCleaned)
{
    EXPECT_EQ(ResolveFileName(QStringLiteral("./sub/../a.txt"), QStringLiteral("/home/u")),
              QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(ResolveFileName(QStringLiteral("/etc//x"), QStringLiteral("/home/u")),
              QStringLiteral("/etc/x"));
    EXPECT_EQ(ResolveFileName(QString(), QStringLiteral("/home/u")), QString());
}

} // namespace

// Associating an extension with the program: which extensions qualify, the desktop entry and MIME
// package written, the programs run (recorded here, never run), and the failures reported.

#include "shell/uAssociation.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace
{

// Tests for TAssociation, which decides whether a file name's extension can be associated with the
// program, writes a desktop entry and, for unknown extensions, a MIME package, then runs
// registration programs. The fixture builds each association on a data folder inside the test
// folder and gives it a runner lambda that never runs anything. Instead the lambda appends each
// program and its arguments to Commands and answers with the next queued TCommandResult from
// Answers. The tests then compare the recorded commands and the files written against exact
// expected text. The last test exercises the real RunCommand.
struct TRecordedCommand {
    QString Program;
    QStringList Arguments;
    bool operator==(const TRecordedCommand&) const = default;
};

// gtest finds this overload by argument-dependent lookup, so a failed comparison of command lists
// prints each command as the program and its space-joined arguments instead of raw bytes.
void PrintTo(const TRecordedCommand& command, std::ostream* os)
{
    *os << command.Program.toStdString() << ' '
        << command.Arguments.join(QLatin1Char(' ')).toStdString();
}

class TAssociationTest : public TIsolatedTest
{
protected:
    // Every association in these tests writes below this folder. The desktop entry goes in
    // applications/ and packages go in mime/packages/, which is where the tests read them back.
    QString DataHome() const { return TestFolder() + QStringLiteral("/data"); }
    // The default program path is what the expected Exec lines quote. The registration test passes
    // another path to stand for a program that was moved.
    TAssociation Association(const QString& program = QStringLiteral("/opt/tessary/bin/tessary"))
    {
        // The lambda captures the fixture, so every association made in one test shares the same
        // Commands and Answers. Each call is recorded first and then answered. Once Answers is
        // empty, every command reports that it started and exited with 0 and no output, so queuing
        // {false, -1, {}} fails only the next command.
        return TAssociation(
            program, DataHome(), [this](const QString& program, const QStringList& arguments) {
                Commands.append({program, arguments});
                return Answers.isEmpty() ? TCommandResult{true, 0, {}} : Answers.takeFirst();
            });
    }
    // The expected types come from the system MIME database in its own order, by asking which
    // types match the name "x.<extension>". An extension no glob knows gives an empty list.
    static QStringList TypesOf(const QString& extension)
    {
        QStringList types;
        for (const QMimeType& type :
             QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension))
            types.append(type.name());
        return types;
    }
    // This is the single call the association is expected to make to set itself as the default:
    // "default", the desktop file name, and then each type as a separate argument.
    TRecordedCommand XdgMimeDefault(const QStringList& types) const
    {
        return {QStringLiteral("xdg-mime"),
                QStringList{QStringLiteral("default"), QStringLiteral("tessary.desktop")} + types};
    }
    QString DesktopEntry() const
    {
        return QString::fromUtf8(
            ReadFile(DataHome() + QStringLiteral("/applications/tessary.desktop")));
    }

    // Commands holds the runner calls in the order they were made. Answers is consumed from the
    // front, one entry per call.
    QList<TRecordedCommand> Commands;
    QList<TCommandResult> Answers;
};

// A non-empty result is the lowercased last suffix, so "x.PY" gives "py" and "archive.tar.GZ"
// gives "gz". The empty result means "not associable". That covers a dot only in a folder name, a
// leading-dot name, a trailing dot, and suffixes of programs, installers and launchers in either
// case.
TEST(AssociationExtensionTest, OnlyNamesWithAnExtensionThatRunsNoProgramQualify)
{
    const struct {
        const char* Name;
        const char* Extension;
    } rows[] = {
        {"/w/x.PY", "py"},         {"/w/archive.tar.GZ", "gz"},
        {"/w/dir.d/Makefile", ""}, {"/w/.bashrc", ""},
        {"/w/trailing.", ""},      {"/w/setup.exe", ""},
        {"/w/SETUP.EXE", ""},      {"/w/x.msi", ""},
        {"/w/x.com", ""},          {"/w/x.cmd", ""},
        {"/w/x.bat", ""},          {"/w/install.sh", ""},
        {"/w/app.desktop", ""},    {"/w/Tool.AppImage", ""},
        {"/w/driver.run", ""},     {"/w/firmware.bin", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TAssociation::AssociableExtension(QLatin1String(row.Name)),
                  QLatin1String(row.Extension))
            << row.Name;
}

// Inside the double quotes, $, ", backslash and backtick each get a backslash, and that backslash
// is doubled again for the string level, which is the two levels of escaping the desktop entry
// format applies. % becomes %%, and %F is appended so several files can be passed. Worked example:
// /opt/$HOME/t comes out as "/opt/\\$HOME/t" %F.
TEST(AssociationExtensionTest, TheExecLineQuotesTheProgramAsTheDesktopEntryRulesAsk)
{
    const struct {
        const char* Program;
        const char* Exec;
    } rows[] = {
        {"/usr/bin/tessary", R"("/usr/bin/tessary" %F)"},
        {"/home/a b/tessary", R"("/home/a b/tessary" %F)"},
        {"/opt/$HOME/t", R"("/opt/\\$HOME/t" %F)"},
        {"/opt/say\"hi\"/t", R"("/opt/say\\"hi\\"/t" %F)"},
        {"/opt/back\\slash/t", R"("/opt/back\\\\slash/t" %F)"},
        {"/opt/`id`/t", R"("/opt/\\`id\\`/t" %F)"},
        {"/opt/100%/t", R"("/opt/100%%/t" %F)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TAssociation::DesktopExecValue(QString::fromUtf8(row.Program)),
                  QString::fromUtf8(row.Exec))
            << row.Program;
}

// Lowercase letters and digits are kept. Every other character becomes an underscore followed by
// the lowercase hex of its UTF-8 bytes: é is bytes c3 a9, so "dé" gives d_c3a9, and the four-byte
// emoji gives eight hex digits.
TEST(AssociationExtensionTest, OwnTypesKeepSafeCharactersAndSpellOutTheRest)
{
    EXPECT_EQ(TAssociation::OwnMimeType(QStringLiteral("zq1")),
              QStringLiteral("application/x-tessary-zq1"));
    EXPECT_EQ(TAssociation::OwnMimeType(QStringLiteral("a_b")),
              QStringLiteral("application/x-tessary-a_5fb"))
        << "'_' itself is spelled out, so two extensions never share a type";
    EXPECT_EQ(TAssociation::OwnMimeType(QString::fromUtf8("dé")),
              QStringLiteral("application/x-tessary-d_c3a9"));
    EXPECT_EQ(TAssociation::OwnMimeType(QString::fromUtf8("x\U0001F600")),
              QStringLiteral("application/x-tessary-x_f09f9880"));
}

// A known extension is expected to need only the desktop entry and one xdg-mime call. The entry's
// MimeType line lists the database types joined by ';' and ending in ';'.
TEST_F(TAssociationTest, AKnownExtensionGetsTheDesktopEntryAndXdgMimeDefaultForItsTypes)
{
    const QStringList types = TypesOf(QStringLiteral("py"));
    // An ASSERT stops here on a system whose MIME database lacks the glob, so the remaining checks
    // are not compared against an empty list.
    ASSERT_FALSE(types.isEmpty()) << "the MIME database knows Python";

    const TAssociationResult result =
        Association().Associate(QStringLiteral("/w/x.PY"), QStringLiteral("Python"));
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoDone) << result.Message;
    EXPECT_EQ(result.MimeTypes, types);
    EXPECT_EQ(Commands, QList<TRecordedCommand>{XdgMimeDefault(types)});
    EXPECT_EQ(DesktopEntry(), QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Tessary\n"
                                             "GenericName=Text Editor\n"
                                             "Exec=\"/opt/tessary/bin/tessary\" %F\n"
                                             "Terminal=false\n"
                                             "Categories=Utility;TextEditor;\n"
                                             "MimeType=") +
                                  types.join(QLatin1Char(';')) + QStringLiteral(";\n"));
    // The absent mime folder shows that no package was written and update-mime-database was not
    // needed.
    EXPECT_FALSE(QFileInfo::exists(DataHome() + QStringLiteral("/mime")))
        << "no package for a known type";
}

// The .py association runs first so the test can check that the desktop entry keeps earlier types
// and appends the new one, rather than replacing the MimeType line.
TEST_F(TAssociationTest, AnUnknownExtensionGetsItsOwnTypeInAUserPackageAddedToEarlierTypes)
{
    const QStringList python = TypesOf(QStringLiteral("py"));
    ASSERT_EQ(Association().Associate(QStringLiteral("/w/a.py"), {}).Outcome,
              TAssociationOutcome::aoDone);
    ASSERT_TRUE(TypesOf(QStringLiteral("zq&1")).isEmpty());
    // Clearing here leaves only the second association's commands to compare.
    Commands.clear();

    // The extension's upper case and the description's XML special characters both have to be
    // handled in the package.
    const TAssociationResult result =
        Association().Associate(QStringLiteral("/w/notes.ZQ&1"), QStringLiteral("A <b> & \"c\""));
    ASSERT_EQ(result.Outcome, TAssociationOutcome::aoDone) << result.Message;
    const QString type = QStringLiteral("application/x-tessary-zq_261");
    EXPECT_EQ(result.MimeTypes, QStringList{type});
    // update-mime-database runs on the mime folder before xdg-mime, so the new type is already
    // known when the default is set. "&" is byte 26 in hex, so "zq&1" becomes zq_261.
    EXPECT_EQ(Commands, (QList<TRecordedCommand>{{QStringLiteral("update-mime-database"),
                                                  {DataHome() + QStringLiteral("/mime")}},
                                                 XdgMimeDefault({type})}));
    // The package file is named after the escaped extension. The comment text and the glob are
    // XML-escaped, and the glob uses the lowercased extension.
    EXPECT_EQ(QString::fromUtf8(
                  ReadFile(DataHome() + QStringLiteral("/mime/packages/tessary-zq_261.xml"))),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"application/x-tessary-zq_261\">\n"
                  "    <comment>A &lt;b&gt; &amp; &quot;c&quot;</comment>\n"
                  "    <glob pattern=\"*.zq&amp;1\"/>\n"
                  "  </mime-type>\n"
                  "</mime-info>\n"));
    EXPECT_TRUE(DesktopEntry().contains(QStringLiteral("\nMimeType=") +
                                        (python + QStringList{type}).join(QLatin1Char(';')) +
                                        QStringLiteral(";\n")))
        << DesktopEntry();
}

// EnsureAssociated registers only when IsAssociated is false. That happens on first use, when the
// entry's Exec line names a different program, or when the package file is gone. A run that does
// nothing still reports aoDone, but with empty MimeTypes.
TEST_F(TAssociationTest, ProjectFilesAreRegisteredOnceAndAgainWhenTheEntryNoLongerFits)
{
    const QString project = QStringLiteral("site.bhtproj");
    const QString description = QStringLiteral("Brennsholt Tessary Project");
    const QString type = QStringLiteral("application/x-tessary-bhtproj");
    const QList<TRecordedCommand> registration = {
        {QStringLiteral("update-mime-database"), {DataHome() + QStringLiteral("/mime")}},
        XdgMimeDefault({type})};
    const QString package = DataHome() + QStringLiteral("/mime/packages/tessary-bhtproj.xml");

    TAssociationResult result = Association().EnsureAssociated(project, description);
    ASSERT_EQ(result.Outcome, TAssociationOutcome::aoDone) << result.Message;
    EXPECT_EQ(result.MimeTypes, QStringList{type});
    EXPECT_EQ(Commands, registration);
    EXPECT_TRUE(ReadFile(package).contains("<comment>Brennsholt Tessary Project</comment>"));

    // The next start finds it in place and runs nothing: a default the user changed stays.
    Commands.clear();
    EXPECT_TRUE(Association().IsAssociated(project));
    result = Association().EnsureAssociated(project, description);
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoDone);
    // Empty MimeTypes is how a caller can tell that nothing was registered this time.
    EXPECT_TRUE(result.MimeTypes.isEmpty());
    EXPECT_TRUE(Commands.isEmpty());

    // A program that moved, or a package that was removed, is registered again.
    const QString moved = QStringLiteral("/usr/local/bin/tessary");
    // A new association built with the moved path no longer matches the Exec line already written,
    // so it counts as unassociated.
    EXPECT_FALSE(Association(moved).IsAssociated(project));
    ASSERT_EQ(Association(moved).EnsureAssociated(project, description).Outcome,
              TAssociationOutcome::aoDone);
    EXPECT_EQ(Commands, registration);
    EXPECT_TRUE(DesktopEntry().contains(QStringLiteral("\nExec=\"/usr/local/bin/tessary\" %F\n")));
    EXPECT_TRUE(Association(moved).IsAssociated(project));
    // After this, the desktop entry still fits, but the missing package alone makes the extension
    // unassociated again.
    ASSERT_TRUE(QFile::remove(package));
    EXPECT_FALSE(Association(moved).IsAssociated(project));
}

// A refusal carries an empty message, so the user is told nothing. It happens before any write or
// command: no commands are recorded and the data folder is never created.
TEST_F(TAssociationTest, ProgramsLaunchersAndNamesWithoutExtensionAreLeftAlone)
{
    for (const char* name : {"/w/setup.exe", "/w/lib.so", "/w/Makefile", "/w/x."}) {
        const TAssociationResult result = Association().Associate(QLatin1String(name), {});
        EXPECT_EQ(result.Outcome, TAssociationOutcome::aoRefused) << name;
        EXPECT_TRUE(result.Message.isEmpty()) << name;
    }
    EXPECT_TRUE(Commands.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataHome()));
}

TEST_F(TAssociationTest, FailuresSayWhatWentWrongAndWriteNoPatternThatClaimsOtherFiles)
{
    // A glob character would make "*.ext" match other files.
    TAssociationResult result = Association().Associate(QStringLiteral("/w/a.x*"), {});
    // The rejected extension is quoted with its dot in the message, and nothing is written.
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoFailed);
    EXPECT_TRUE(result.Message.contains(QStringLiteral("\".x*\""))) << result.Message;
    EXPECT_FALSE(QFileInfo::exists(DataHome()));

    // A single queued answer fails only the first command. Here that is xdg-mime, because .py
    // needs no package.
    Answers = {TCommandResult{false, -1, {}}};
    result = Association().Associate(QStringLiteral("/w/a.py"), {});
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoFailed);
    EXPECT_EQ(result.Message,
              QStringLiteral("The program \"xdg-mime\" could not be run. Is it installed?"));

    Answers = {TCommandResult{true, 4, QStringLiteral("no such type")}};
    result = Association().Associate(QStringLiteral("/w/a.zq9"), {});
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoFailed);
    EXPECT_EQ(result.Message,
              QStringLiteral("\"update-mime-database\" failed with exit code 4.\nno such type"));
    // The two recorded commands are the failed xdg-mime from the previous case and the failed
    // update. xdg-mime would have been a third.
    EXPECT_EQ(Commands.size(), 2) << "xdg-mime does not run after a failed update";

    // The applications folder cannot be made: a file holds its name.
    ASSERT_TRUE(QDir(DataHome() + QStringLiteral("/applications")).removeRecursively());
    WriteFile(QStringLiteral("data/applications"), "not a folder");
    result = Association().Associate(QStringLiteral("/w/a.py"), {});
    EXPECT_EQ(result.Outcome, TAssociationOutcome::aoFailed);
    EXPECT_TRUE(result.Message.startsWith(QStringLiteral("Cannot write \"") + DataHome() +
                                          QStringLiteral("/applications/tessary.desktop\"")))
        << result.Message;
}

// "$HOME;" comes back literally and "a b" is joined with a single space, so the arguments reach
// echo without shell expansion. The expected Output lacks echo's final newline. Started separates
// a program that could not be run from one that ran and failed with exit code 1.
TEST_F(TAssociationTest, TheRealRunnerRunsWithoutAShellAndReportsAMissingProgram)
{
    const TCommandResult echo =
        RunCommand(QStringLiteral("echo"), {QStringLiteral("$HOME;"), QStringLiteral("a b")});
    EXPECT_TRUE(echo.Started);
    EXPECT_EQ(echo.ExitCode, 0);
    EXPECT_EQ(echo.Output, QStringLiteral("$HOME; a b"));
    EXPECT_FALSE(RunCommand(QStringLiteral("no-such-program-tessary"), {}).Started);
    const TCommandResult failing = RunCommand(QStringLiteral("false"), {});
    EXPECT_TRUE(failing.Started);
    EXPECT_EQ(failing.ExitCode, 1);
}

} // namespace

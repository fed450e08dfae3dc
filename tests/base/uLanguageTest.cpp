/*
 * Checks the built-in language table: its 415 entries and some fixed texts, that each entry
 * already has the form a file line is turned into, that assignments point inside the table, and
 * that the shipped english.lng reproduces it. Then it tests trimming and the 120-character cut of
 * a line, the formatter for %s, %d and %%, and installer language names. Last it loads files: the
 * line count decides whether a file is accepted, a refused existing file empties the table, and a
 * missing path leaves it as it was.
 */
#include "base/uLanguage.h"
#include "base/LanguageTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringDecoder>

namespace
{

// ---------------------------------------------------------------------------------------------
// The built-in table

TEST(LanguageTable, HasAllEntriesWithTheFixedTexts)
{
    // Both the raw table and the loaded entries are asserted at 415 before any lookup, so the
    // fixed indices below cannot run past the end.
    ASSERT_EQ(BuiltInEnglishTable().size(), 415u);
    const QStringList entries = BuiltInEntries();
    ASSERT_EQ(entries.size(), 415);

    // Texts are pinned by index, including ones with quotes, a percent sign, placeholders and a
    // doubled inner blank, which loading must keep exactly as written.
    const struct {
        int Index;
        const char* Text;
    } fixed[] = {
        {0, "// Brennsholt Tessary 3.1 (english language)"},
        {1, "&File"},
        {22, "Associate with \"%s\" files"},
        {85, "Toggle Bookmark %d"},
        {92, "Show Line Numers in Gutter"},
        {116, "Send &e-mail"},
        {118, "&About Brennsholt Tessary..."},
        {150, "Error"},
        {193, "Do you wish save changes in file %s ?"},
        {194, "Search string \"%s\" not found."},
        {205, "Selected  letters:"},
        {265, "Large (100%)"},
        {288, "Use templates later by pressing %s after name of template in Brennsholt Tessary."},
        {400, "Use default dir for new files"},
        {401, "Project"},
        {414, "Brennsholt Forum"},
    };
    for (const auto& entry : fixed)
        EXPECT_EQ(entries[entry.Index].toStdString(), entry.Text) << "entry " << entry.Index;
}

TEST(LanguageTable, EntriesAreAlreadyInLoadedForm)
{
    // Each built-in text must survive the trimming and cutting a language file gets, or the
    // shipped english.lng could not reproduce it.
    const QStringList entries = BuiltInEntries();
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(entries[i].isEmpty()) << "entry " << i;
        // LanguageEntryFromLine must return each entry unchanged, so no entry may have outer
        // blanks or exceed 120 characters, since either would be altered.
        EXPECT_EQ(LanguageEntryFromLine(entries[i]), entries[i]) << "entry " << i;
    }
}

TEST(LanguageTable, AssignmentsReferToBuiltInEntries)
{
    const QStringList entries = BuiltInEntries();
    for (const TLanguageAssignment& assignment : LanguageAssignments()) {
        SCOPED_TRACE(assignment.Name);
        // Caption gets both bounds; Hint gets only an upper one, so a negative Hint passes this
        // check.
        EXPECT_GE(assignment.Caption, 0);
        EXPECT_LT(assignment.Caption, entries.size());
        EXPECT_LT(assignment.Hint, entries.size());
        // EntryDots appends the three dots itself, as entry 268 shows, so a caption used with Dots
        // must not already end in them.
        if (assignment.Dots) {
            EXPECT_FALSE(entries.value(assignment.Caption).endsWith(QStringLiteral("...")));
        }
        // Bookmark item captions get a number formatted into them, so each must hold %d.
        if (assignment.Kind == TAssignmentKind::akBookmarkItems) {
            EXPECT_TRUE(entries.value(assignment.Caption).contains(QStringLiteral("%d")));
        }
    }
}

TEST(LanguageTable, ShippedEnglishFileEqualsBuiltInTable)
{
    // TESSARY_SOURCE_DIR is a string macro, so the file is read from the source tree rather than
    // from an install.
    const QString path = QStringLiteral(TESSARY_SOURCE_DIR "/data/language/english.lng");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must use LF endings only, end with a line break and decode as UTF-8 without errors.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith('\n'));
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError());

    TLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(path));
    const QStringList builtIn = BuiltInEntries();
    // File line i+1 must load into entry i exactly; the failure message reports the file's line
    // number.
    ASSERT_EQ(language.Count(), builtIn.size());
    for (int i = 0; i < builtIn.size(); ++i)
        EXPECT_EQ(language.Entry(i).toStdString(), builtIn[i].toStdString()) << "line " << i + 1;
}

// ---------------------------------------------------------------------------------------------
// Entries, lines and formats

TEST(Language, BuiltInEntriesAndBeyondTheTable)
{
    // Before any load, entries are empty and EntryDots still appends its dots to the empty text.
    TLanguage language;
    EXPECT_FALSE(language.IsLoaded());
    EXPECT_EQ(language.Entry(1), QString());
    EXPECT_EQ(language.EntryDots(1), QStringLiteral("..."));

    EXPECT_TRUE(language.LoadBuiltIn());
    EXPECT_TRUE(language.IsLoaded());
    EXPECT_EQ(language.FileName(), QString());
    EXPECT_EQ(language.Entry(7), QStringLiteral("&New"));
    EXPECT_EQ(language.EntryDots(268), QStringLiteral("Check For New Version..."));
    // Index 415 is one past the table and -1 lies before it; both give an empty string rather than
    // failing.
    EXPECT_EQ(language.Entry(415), QString());
    EXPECT_EQ(language.Entry(-1), QString());
    EXPECT_EQ(language.Format(86, {QStringLiteral("4")}), QStringLiteral("Goto Bookmark 4"));
}

TEST(Language, LineToEntry)
{
    const QString x120(120, QLatin1Char('x'));
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const struct {
        const char* Name;
        QString Line;
        QString Entry;
    } cases[] = {
        {"blanks at both ends trimmed", QStringLiteral("  &File  "), QStringLiteral("&File")},
        {"tabs and a stray CR trimmed", QStringLiteral("\t&File\r"), QStringLiteral("&File")},
        {"inner blanks kept", QStringLiteral("Selected  letters:"),
         QStringLiteral("Selected  letters:")},
        {"blank line", QStringLiteral("   "), QString()},
        {"121 characters cut to 120", x120 + QLatin1Char('y'), x120},
        {"cut counts after trimming", QStringLiteral("   ") + x120 + QStringLiteral("yz"), x120},
        {"exactly 120 kept", x120, x120},
        {"a character outside the BMP is not split",
         QString(119, QLatin1Char('x')) + smiley + QLatin1Char('y'),
         QString(119, QLatin1Char('x')) + smiley},
    };
    // Example of the last case: 119 x's, the smiley and a y make 122 UTF-16 units; a plain cut at
    // 120 would leave half the smiley, so the expected entry keeps all 121 units and drops only
    // the y.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageEntryFromLine(c.Line), c.Entry) << c.Name;
}

TEST(Language, FormatText)
{
    const struct {
        const char* Name;
        const char* Text;
        QStringList Args;
        const char* Result;
    } cases[] = {
        {"number", "Toggle Bookmark %d", {QStringLiteral("3")}, "Toggle Bookmark 3"},
        {"string in quotes",
         "Search string \"%s\" not found.",
         {QStringLiteral("abc")},
         "Search string \"abc\" not found."},
        {"two in order", "%s has %d", {QStringLiteral("a"), QStringLiteral("2")}, "a has 2"},
        {"other percent signs kept", "Large (100%)", {}, "Large (100%)"},
        {"doubled percent", "100%% of %s", {QStringLiteral("x")}, "100% of x"},
        {"printf directives are not run", "%n%x%p%s", {QStringLiteral("a")}, "%n%x%pa"},
        {"missing argument empty", "Goto Bookmark %d!", {}, "Goto Bookmark !"},
        {"trailing percent", "50%", {}, "50%"},
    };
    // Arguments fill %s and %d in order, %% becomes one percent sign, a missing argument becomes
    // empty and every other percent sequence stays as written; for "%n%x%p%s" with "a", the first
    // three stay and %s becomes a.
    for (const auto& c : cases)
        EXPECT_EQ(FormatLanguageText(QString::fromUtf8(c.Text), c.Args).toStdString(), c.Result)
            << c.Name;
}

TEST(Language, InstallerLanguageNames)
{
    const struct {
        int Id;
        const char* Name;
    } cases[] = {{1031, "German"},
                 {1028, "Chinese (Traditional)"},
                 {2068, "Norwegian (nynorsk)"},
                 {1065, "Farsi"},
                 {1033, "English"},
                 {0, "English"},
                 {-5, "English"},
                 {1049, "Russian"}};
    // Ids outside the known set, such as 0 and -5, give English.
    for (const auto& c : cases)
        EXPECT_EQ(InstallerLanguageName(c.Id).toStdString(), c.Name) << c.Id;
}

// ---------------------------------------------------------------------------------------------
// Loading language files

class LanguageFileTest : public TIsolatedTest
{
};

TEST_F(LanguageFileTest, LineCountDecidesAcceptance)
{
    // A file needs at least 401 lines: 400 lines plus one more line break make an empty 401st line
    // that counts, a missing final break loses no line, and CR LF counts as one break.
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Accepted;
        int Count;
    } cases[] = {
        {"400 lines refused", LanguageFileLines(400), false, 0},
        {"401 lines accepted", LanguageFileLines(401), true, 401},
        {"401 lines without final line break", LanguageFileLines(401).chopped(1), true, 401},
        {"an empty last line counts", LanguageFileLines(400) + "\n", true, 401},
        {"CR LF counts like LF", LanguageFileLines(401, "line ", "\r\n"), true, 401},
        {"400 CR LF lines refused", LanguageFileLines(400, "line ", "\r\n"), false, 0},
        {"empty file refused", QByteArray(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteFile(QStringLiteral("case.lng"), c.Bytes);
        TLanguage language;
        // Filling the table first shows what a refused file does to it: Count drops to 0 and
        // FileName is cleared.
        language.LoadBuiltIn();
        EXPECT_EQ(language.LoadLanguageFile(path), c.Accepted);
        // A refused existing file still empties the table.
        EXPECT_EQ(language.Count(), c.Count);
        EXPECT_EQ(language.FileName(), c.Accepted ? path : QString());
    }
}

TEST_F(LanguageFileTest, EntriesOfAnAcceptedFile)
{
    QByteArray bytes = LanguageFileLines(401, "  entry ", " \t\r\n");
    bytes.replace("entry 5 ", "entry 5 " + QByteArray(200, 'z') + ' ');
    const QString path = WriteFile(QStringLiteral("language/test.lng"), bytes);
    TLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(path));
    EXPECT_EQ(language.Entry(0), QStringLiteral("entry 0"));
    EXPECT_EQ(language.Entry(400), QStringLiteral("entry 400"));
    // Indices past the file's 401 entries give empty strings, even below the built-in size of 415,
    // so the built-in texts are not used as a fallback.
    EXPECT_EQ(language.Entry(401), QString());
    EXPECT_EQ(language.Entry(414), QString());
    EXPECT_EQ(language.Entry(5).size(), 120);
    EXPECT_TRUE(language.Entry(5).startsWith(QStringLiteral("entry 5 zzz")));
}

TEST_F(LanguageFileTest, MissingFileLeavesTheTable)
{
    TLanguage language;
    language.LoadBuiltIn();
    // A null path, a path that does not exist and a folder all fail without touching the table,
    // unlike an existing file that is refused.
    for (const QString& path : {QString(), TestFolder() + QStringLiteral("/missing.lng"),
                                TestFolder() /* a folder is not a language file */}) {
        EXPECT_FALSE(language.LoadLanguageFile(path)) << path.toStdString();
        EXPECT_EQ(language.Count(), 415);
        EXPECT_EQ(language.Entry(1), QStringLiteral("&File"));
    }
}

TEST_F(LanguageFileTest, FileFromWindowsIsReadInTheWorkingCodePage)
{
    // The code page comes from TESSARY_CODEPAGE; the previous value is restored before the
    // assertions, so an early return on failure cannot leave it changed for later tests.
    const QByteArray previous = qgetenv("TESSARY_CODEPAGE");
    qputenv("TESSARY_CODEPAGE", "1251");
    // "Правка" in windows-1251: not valid UTF-8.
    QByteArray bytes = LanguageFileLines(401, "x", "\r\n");
    bytes.replace("x2\r\n", "\xCF\xF0\xE0\xE2\xEA\xE0\r\n");
    const QString path = WriteFile(QStringLiteral("russian.lng"), bytes);
    TLanguage language;
    const bool loaded = language.LoadLanguageFile(path);
    if (previous.isNull())
        qunsetenv("TESSARY_CODEPAGE");
    else
        qputenv("TESSARY_CODEPAGE", previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(language.Entry(2),
              QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0"));
    EXPECT_EQ(language.Entry(3), QStringLiteral("x3"));
}

} // namespace

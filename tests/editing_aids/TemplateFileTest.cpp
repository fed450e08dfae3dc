// The template file: reading and writing "tessary.ctm", the template group's list operations, and
// where a changed list is written (the user's copy, never the shipped file).

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "options/uTemplateOptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

using TemplateFileTest = TIsolatedTest;

// The fixture is parsed into three templates and then written back, and the written text must
// equal the file's bytes exactly.
TEST_F(TemplateFileTest, TheFixtureReadsBackByteForByte)
{
    const QByteArray bytes = ReadFile(FixturePath(QStringLiteral("editing_aids/templates.ctm")));
    const TTemplateList list = ParseTemplateText(QString::fromUtf8(bytes));
    ASSERT_EQ(list.Templates.size(), 3);
    // Field order is name, highlighter string, body.
    EXPECT_EQ(list.Templates[0], (TCodeTemplate{"for", "9", "for (|;)"}));
    EXPECT_EQ(list.Templates[1].Name, QStringLiteral("table"));
    // HighlighterIndex reads the highlighter string as a number.
    EXPECT_EQ(list.Templates[1].HighlighterIndex(), 2);
    EXPECT_EQ(list.Templates[1].Body,
              QStringLiteral("<table>\r\n  <tr><td>|</td></tr>\r\n</table>"));
    // A template with an empty body is kept as its own entry.
    EXPECT_EQ(list.Templates[2], (TCodeTemplate{"empty", "0", ""}));
    EXPECT_EQ(TemplateListText(list).toUtf8(), bytes);
}

TEST_F(TemplateFileTest, HeadersAreReadAsTheirRulesSay)
{
    const struct {
        const char* Line;
        const char* Name;
        const char* Index;
        // Index is the raw highlighter string and Position is what HighlighterIndex makes of it.
        // In "[for|6]" there is no blank, so the whole "for|6]" becomes the name and the index is
        // empty (0). "[two words | 3]" makes "two" the name and "words | 3" the index, which is
        // not a number and so reads as 0.
        int Position;
    } cases[] = {
        {"[for | 6]", "for", "6", 6},
        {"[for|6]", "for|6]", "", 0}, // the name runs to the first blank
        {"[for 6]", "for", "6", 6},   // no "|" is needed
        {"[for   |   12]", "for", "12", 12},
        {"[for | x]", "for", "x", 0}, // an index that is no number reads as 0
        {"[two words | 3]", "two", "words | 3", 0},
    };
    for (const auto& c : cases) {
        const TTemplateList list =
            ParseTemplateText(QString::fromUtf8(c.Line) + QStringLiteral("\r\nbody\r\n"));
        ASSERT_EQ(list.Templates.size(), 1) << c.Line;
        EXPECT_EQ(list.Templates[0].Name, QString::fromUtf8(c.Name)) << c.Line;
        EXPECT_EQ(list.Templates[0].Highlighter, QString::fromUtf8(c.Index)) << c.Line;
        EXPECT_EQ(list.Templates[0].HighlighterIndex(), c.Position) << c.Line;
        EXPECT_EQ(list.Templates[0].Body, QStringLiteral("body")) << c.Line;
    }
}

TEST_F(TemplateFileTest, LinesBeforeTheFirstHeaderAndLoneLineFeedsSurviveASave)
{
    // Lone "\n" breaks are read as "\r\n". The blank line before the header is not part of
    // Preamble, yet it is written back on save, and the leading blanks of "  y" stay in the body.
    const QString text = QStringLiteral("; my templates\n\n[a | 1]\nx\n  y\n");
    const TTemplateList list = ParseTemplateText(text);
    EXPECT_EQ(list.Preamble, QStringLiteral("; my templates\r\n"));
    ASSERT_EQ(list.Templates.size(), 1);
    EXPECT_EQ(list.Templates[0].Body, QStringLiteral("x\r\n  y"));
    EXPECT_EQ(TemplateListText(list),
              QStringLiteral("; my templates\r\n\r\n[a | 1]\r\nx\r\n  y\r\n"));
    // Parsing the saved text again gives equal templates.
    EXPECT_EQ(ParseTemplateText(TemplateListText(list)).Templates, list.Templates);
}

TEST_F(TemplateFileTest, ABodyLineStartingWithABracketIsRefusedInsteadOfSplittingTheTemplate)
{
    TTemplateOptions& group = GetApplicationOptions().Template();
    const QString body = QStringLiteral("[section]\r\nkey=|");
    // A body line starting with "[" would read back as a new header. TemplateProblem reports it,
    // AddTemplate refuses it and the list stays empty.
    EXPECT_FALSE(TemplateProblem(QStringLiteral("ini"), body).isEmpty());
    EXPECT_FALSE(group.AddTemplate(QStringLiteral("ini"), body, QStringLiteral("12")));
    EXPECT_EQ(group.Count(), 0);

    // The same text one blank further in is kept and read back whole.
    ASSERT_TRUE(group.AddTemplate(QStringLiteral("ini"), QStringLiteral(" [section]\r\nkey=|"),
                                  QStringLiteral("12")));
    // ReplaceTemplate refuses the same body, so the template added just above stays as it was.
    EXPECT_FALSE(group.ReplaceTemplate(0, QStringLiteral("ini"), QStringLiteral("12"), body));
    const TTemplateList back = ParseTemplateText(group.ListText());
    ASSERT_EQ(back.Templates.size(), 1);
    EXPECT_EQ(back.Templates[0].Body, QStringLiteral(" [section]\r\nkey=|"));
}

TEST_F(TemplateFileTest, NamesMustBeOneWord)
{
    TTemplateOptions& group = GetApplicationOptions().Template();
    // A name made only of blanks is refused, as is a name of two words; a name with surrounding
    // blanks is kept trimmed.
    EXPECT_FALSE(group.AddTemplate(QStringLiteral("  "), QStringLiteral("x"), QStringLiteral("0")));
    EXPECT_FALSE(group.AddTemplate(QStringLiteral("two words"), QStringLiteral("x"), "0"));
    EXPECT_TRUE(group.AddTemplate(QStringLiteral(" trimmed "), QStringLiteral("x"), "0"));
    EXPECT_EQ(group.Templates().at(0).Name, QStringLiteral("trimmed"));
}

TEST_F(TemplateFileTest, AChangeWritesTheUsersCopyAndLeavesTheShippedFileAlone)
{
    const QString install = TestFolder() + QStringLiteral("/install/");
    QDir().mkpath(install);
    const QByteArray shipped = ReadFile(FixturePath(QStringLiteral("editing_aids/templates.ctm")));
    const QString shippedPath = WriteFile(QStringLiteral("install/tessary.ctm"), shipped);
    // The shipped copy is made read-only to its owner.
    QFile(shippedPath).setPermissions(QFileDevice::ReadOwner);

    TTemplateOptions& group = GetApplicationOptions().Template();
    // With no user copy yet, the path resolves to the install folder's file.
    EXPECT_EQ(TTemplateOptions::TemplateFilePath(install), shippedPath);
    ASSERT_TRUE(group.LoadTemplateFile(TTemplateOptions::TemplateFilePath(install)));
    ASSERT_EQ(group.Count(), 3);

    // Saving without a change writes no copy.
    group.Save();
    // Save without any change creates no user copy.
    EXPECT_FALSE(QFileInfo::exists(TTemplateOptions::UserTemplateFilePath()));

    group.DeleteTemplate(2);
    group.Save();
    // After a deletion, Save leaves the shipped bytes as they were and writes the user's copy
    // under UserDataFolder.
    EXPECT_EQ(ReadFile(shippedPath), shipped);
    const QString user = TTemplateOptions::UserTemplateFilePath();
    EXPECT_TRUE(user.startsWith(UserDataFolder()));
    ASSERT_TRUE(QFileInfo::exists(user));
    // Once the user copy exists, TemplateFilePath returns it instead of the shipped file.
    EXPECT_EQ(TTemplateOptions::TemplateFilePath(install), user);

    ResetApplicationOptions();
    TTemplateOptions& again = GetApplicationOptions().Template();
    again.LoadTemplateFile(TTemplateOptions::TemplateFilePath(install));
    ASSERT_EQ(again.Count(), 2);
    // After a reset the user copy loads with 2 templates; "table" is still at index 1 because
    // template 2 was the one deleted.
    EXPECT_EQ(again.Templates()[1].Name, QStringLiteral("table"));
}

TEST_F(TemplateFileTest, CaseSensitiveIsStoredUnderTemplate)
{
    TTemplateOptions& group = GetApplicationOptions().Template();
    group.SetCaseSensitive(true);
    group.Save();
    ResetApplicationOptions();
    TTemplateOptions& again = GetApplicationOptions().Template();
    // A fresh group starts case-insensitive until Load reads the saved value.
    EXPECT_FALSE(again.CaseSensitive());
    again.Load();
    EXPECT_TRUE(again.CaseSensitive());
}

TEST_F(TemplateFileTest, AMissingFileLeavesTheListAsItWas)
{
    TTemplateOptions& group = GetApplicationOptions().Template();
    group.AddTemplate(QStringLiteral("kept"), QStringLiteral("x"), QStringLiteral("0"));
    // A missing file still makes LoadTemplateFile return true, and the 1 template already added
    // stays.
    EXPECT_TRUE(group.LoadTemplateFile(TestFolder() + QStringLiteral("/nothing.ctm")));
    EXPECT_EQ(group.Count(), 1);
}

} // namespace

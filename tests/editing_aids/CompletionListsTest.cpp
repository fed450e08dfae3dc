// The completion lists of a scheme: "insert" and "list", the user's folder before the install
// folder, the matching of the word before the caret.

#include "base/uConfig.h"
#include "editing_aids/uCompletionLists.h"
#include "support/TestSupport.h"

#include <QFile>

namespace
{

using CompletionListsTest = TIsolatedTest;

// A scheme's folder holds an insert list and an optional list of shown lines; with no list file
// the shown list equals the insert list. Matching ignores case, so "STR" finds all three entries,
// and an empty prefix matches everything. A list whose length differs from insert fails to load
// and leaves the lists empty, as does a missing folder.
TEST_F(CompletionListsTest, InsertAndShownLists)
{
    const QString install = TestFolder() + QStringLiteral("/install/");
    WriteFile(QStringLiteral("install/resources/PHP File/insert"), "strlen\nstr_replace\nstrpos\n");
    WriteFile(QStringLiteral("install/resources/Shown/insert"), "a()\nb()\n");
    WriteFile(QStringLiteral("install/resources/Shown/list"), "a - first\nb - second\n");
    WriteFile(QStringLiteral("install/resources/Broken/insert"), "a\nb\n");
    WriteFile(QStringLiteral("install/resources/Broken/list"), "only one\n");

    TCompletionLists lists;
    ASSERT_TRUE(lists.Load(install, QStringLiteral("PHP File")));
    EXPECT_EQ(lists.ShownList(), lists.InsertList());
    EXPECT_EQ(lists.Matching(QStringLiteral("STR")),
              (QStringList{"strlen", "str_replace", "strpos"}));
    EXPECT_EQ(lists.Matching(QStringLiteral("str_")), QStringList{QStringLiteral("str_replace")});
    EXPECT_EQ(lists.Matching(QString()).size(), 3);

    ASSERT_TRUE(lists.Load(install, QStringLiteral("Shown")));
    EXPECT_EQ(lists.Matching(QStringLiteral("b")), QStringList{QStringLiteral("b - second")});
    // The shown line maps back to the insert line at the same index, here "b()".
    EXPECT_EQ(lists.InsertTextOf(QStringLiteral("b - second")), QStringLiteral("b()"));

    EXPECT_FALSE(lists.Load(install, QStringLiteral("Broken"))) << "lists of two lengths";
    EXPECT_TRUE(lists.IsEmpty());
    EXPECT_FALSE(lists.Load(install, QStringLiteral("Text File"))) << "no folder";
    EXPECT_TRUE(lists.ShownList().isEmpty());

    // The user's own list comes first.
    WriteFile(QStringLiteral("config/bht/resources/PHP File/insert"), "mine\n");
    // The user data folder is config/bht/ under the test folder, and a list found there replaces
    // the install folder's one.
    ASSERT_TRUE(QFile::exists(UserDataFolder() + QStringLiteral("resources/PHP File/insert")));
    ASSERT_TRUE(lists.Load(install, QStringLiteral("PHP File")));
    EXPECT_EQ(lists.InsertList(), QStringList{QStringLiteral("mine")});
}

// The prefix runs back from the caret over letters, digits, underscores and "$"; a "." ends it,
// and so does "-" unless Dash is set. With Dash set, "back-gr" is kept whole, but a dash in front
// of "ab" is not taken, and after "(" the prefix is empty.
TEST_F(CompletionListsTest, TheWordBeforeTheCaret)
{
    const struct {
        const char* Line;
        bool Dash;
        const char* Prefix;
    } cases[] = {
        {"echo $na", false, "$na"},
        {"x = str_re", false, "str_re"},
        {"a.b", false, "b"},
        {"a-b", false, "b"},
        {"  back-gr", true, "back-gr"},
        {"x -ab", true, "ab"},
        {"привет мир", false, "мир"},
        {"f(", false, ""},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.Line);
        EXPECT_EQ(CompletionPrefixBefore(line, line.size(), c.Dash), QString::fromUtf8(c.Prefix))
            << c.Line;
    }
}

} // namespace

// The language loaded at start: the "Lang" file, else the installer's language, else English, else
// the built-in table.

#include "options/uLanguageChoice.h"
#include "base/LanguageTestSupport.h"
#include "base/uConfig.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <optional>

namespace
{

// Each test gets its own folder. Install() always ends in a slash, and the expected paths are
// built on it.
class ChooseLanguageTest : public TIsolatedTest
{
protected:
    QString Install() const { return TestFolder() + QStringLiteral("/install/"); }
    // A valid language file whose entry 1 names it.
    QString Language(const QString& name)
    {
        // The first line is a comment and the second names the file. This is how Entry(1) reveals
        // which file was loaded.
        return WriteFile(QStringLiteral("install/language/") + name,
                         "// comment\n" + name.toUtf8() + "\n" + LanguageFileLines(400));
    }
};

TEST_F(ChooseLanguageTest, ChoiceOrder)
{
    // One case per fallback step. Files are created fresh for each case, and InstLang is written
    // only when the optional holds a value.
    const struct {
        const char* Name;
        QStringList Files; // below install/language/
        std::optional<QString> InstLang;
        const char* Lang;     // relative to the install folder; "" for none
        const char* Expected; // below install/language/; "" for the built-in table
    } cases[] = {
        {"no Lang, no InstLang: english.lng",
         {QStringLiteral("english.lng")},
         {},
         "",
         "english.lng"},
        {"nothing at all: built-in table", {}, {}, "", ""},
        {"Lang wins",
         {QStringLiteral("mine.lng"), QStringLiteral("english.lng")},
         QStringLiteral("1031"),
         "language/mine.lng",
         "mine.lng"},
        {"InstLang 1031 chooses German.lng",
         {QStringLiteral("German.lng"), QStringLiteral("english.lng")},
         QStringLiteral("1031"),
         "",
         "German.lng"},
        {"Lang missing: InstLang next",
         {QStringLiteral("German.lng"), QStringLiteral("english.lng")},
         QStringLiteral("1031"),
         "language/gone.lng",
         "German.lng"},
        {"InstLang without its file: english.lng",
         {QStringLiteral("english.lng")},
         QStringLiteral("1036"),
         "",
         "english.lng"},
        {"non-numeric InstLang counts as 1033",
         {QStringLiteral("English.lng"), QStringLiteral("German.lng"),
          QStringLiteral("english.lng")},
         QStringLiteral("German"),
         "",
         "English.lng"},
        {"empty InstLang counts as 1033",
         {QStringLiteral("English.lng"), QStringLiteral("english.lng")},
         QString(),
         "",
         "English.lng"},
    };
    // Every case starts from an empty install folder and a deleted settings key, so no file or
    // InstLang value carries over from an earlier case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(Install()).removeRecursively();
        TSettingsStore::Instance().DeleteKey(SettingsRoot());
        ASSERT_FALSE(TSettingsStore::Instance().KeyExists(SettingsRoot()));
        for (const QString& file : c.Files)
            Language(file);
        TRegistry registry;
        // The optional tells "no InstLang value" apart from an empty string. The "empty InstLang"
        // case writes an empty value, and it still counts as 1033.
        if (c.InstLang) {
            ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
            registry.WriteString(QStringLiteral("InstLang"), *c.InstLang);
            registry.CloseKey();
        }
        // An empty Lang in the table becomes a null QString, meaning no Lang file was named.
        const QString lang = *c.Lang ? Install() + QString::fromUtf8(c.Lang) : QString();

        TLanguage language;
        // ChooseLanguage loads the chosen table into language and returns the path it used, or an
        // empty string for the built-in table.
        const QString stored = ChooseLanguage(language, lang, Install(), registry);

        const QString expected = QString::fromUtf8(c.Expected);
        // When no file is accepted, the built-in table is loaded, so its entries must equal
        // BuiltInEntries().
        if (expected.isEmpty()) {
            EXPECT_EQ(stored, QString());
            EXPECT_EQ(language.Entries(), BuiltInEntries());
        } else {
            EXPECT_EQ(stored, Install() + QStringLiteral("language/") + expected);
            EXPECT_EQ(language.Entry(1), expected);
        }
        // In both branches the loaded language remembers the returned path as its file name.
        EXPECT_EQ(language.FileName(), stored);
        // ChooseLanguage must leave the registry with no key open.
        EXPECT_FALSE(registry.HasCurrentKey());
    }
}

// short.lng holds only the generated lines, two fewer than the files Language() writes. It is
// refused, and the choice falls through to english.lng.
TEST_F(ChooseLanguageTest, RefusedLangFileFallsThrough)
{
    Language(QStringLiteral("english.lng"));
    const QString shortFile =
        WriteFile(QStringLiteral("install/language/short.lng"), LanguageFileLines(400));
    TRegistry registry;
    TLanguage language;
    // Install folder without its trailing slash.
    const QString stored =
        ChooseLanguage(language, shortFile, TestFolder() + QStringLiteral("/install"), registry);
    // Even without the trailing slash, the returned path has the slash between the install folder
    // and "language/".
    EXPECT_EQ(stored, Install() + QStringLiteral("language/english.lng"));
    EXPECT_EQ(language.Entry(1), QStringLiteral("english.lng"));
}

// InstLang written as an integer rather than a string counts as 1033 and picks English.lng, even
// though its value is 1031 and German.lng exists.
TEST_F(ChooseLanguageTest, InstLangOfAnotherTypeCountsAs1033)
{
    Language(QStringLiteral("German.lng"));
    Language(QStringLiteral("English.lng"));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
    registry.WriteInteger(QStringLiteral("InstLang"), 1031);
    registry.CloseKey();
    TLanguage language;
    EXPECT_EQ(ChooseLanguage(language, QString(), Install(), registry),
              Install() + QStringLiteral("language/English.lng"));
}

// With no install folder and no Lang file, the built-in table is used; per this check it holds 415
// entries.
TEST_F(ChooseLanguageTest, NoInstallFolderYetMeansBuiltIn)
{
    TRegistry registry;
    TLanguage language;
    EXPECT_EQ(ChooseLanguage(language, QString(), QString(), registry), QString());
    EXPECT_EQ(language.Count(), 415);
}

} // namespace

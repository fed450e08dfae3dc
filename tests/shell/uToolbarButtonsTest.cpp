// The toolbars' buttons as command names: what a stored list shows when commands are gone, the
// stored form, and the store itself.

#include "shell/uToolbarButtons.h"
#include "base/uConfig.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

namespace
{
// Splits on single spaces and drops empty parts: "a | b c" becomes four entries and "" becomes an
// empty list, so a row can write a list as plain text.
QStringList Split(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The settings key that holds the stored toolbars. The last test writes a value of another type
// straight under it.
const QString cButtonsKey = SettingsRoot() + QStringLiteral("ToolbarButtons");

class ToolbarButtonsTest : public TIsolatedTest
{
};
} // namespace

TEST_F(ToolbarButtonsTest, ResolvedButtonsSkipMissingCommandsAndStraySeparators)
{
    // "x" stands for a command that does not exist (a later version dropped it).
    const struct {
        const char* Shows;
        const char* Buttons;
        const char* Expected;
    } rows[] = {
        {"all exist: kept as they are", "a | b c", "a | b c"},
        {"a missing command is skipped", "a x b", "a b"},
        {"a separator left leading", "x | a", "a"},
        {"a separator left trailing", "a | x", "a"},
        {"two separators around a missing command become one", "a | x | b", "a | b"},
        {"separators only", "| |", ""},
        {"nothing exists", "x x", ""},
    };
    // Every name except "x" is reported as existing.
    const auto exists = [](const QString& name) { return name != QLatin1String("x"); };
    // Trace of "a | x | b": x is skipped, which would leave "a | | b", and the two separators now
    // side by side become one, giving "a | b".
    for (const auto& row : rows)
        EXPECT_EQ(ResolveToolbarButtons(Split(row.Buttons), exists), Split(row.Expected))
            << row.Shows;
}

TEST_F(ToolbarButtonsTest, TheStoredFormKeepsNamesAndDropsWhatIsNoName)
{
    const QStringList buttons = {"actFileNew", "|", "actEditPaste", "ActComm_F1"};
    EXPECT_EQ(EncodeToolbarButtons(buttons), "actFileNew,|,actEditPaste,ActComm_F1");
    // Encoding and then decoding gives back the same list, separators included.
    EXPECT_EQ(DecodeToolbarButtons(EncodeToolbarButtons(buttons)), buttons);
    // Spaces around a name are trimmed and the empty entry between commas is dropped. Per the
    // expected list, entries containing a space, "&" or ";" are dropped too, while "x1" is kept.
    EXPECT_EQ(DecodeToolbarButtons(" actFileNew , ,|,Upper Case,&Paste,act;rm,x1"),
              (QStringList{"actFileNew", "|", "x1"}))
        << "captions and other text are never names";
    EXPECT_TRUE(DecodeToolbarButtons(QString()).isEmpty());
}

TEST_F(ToolbarButtonsTest, DefaultButtonsAreTheLayoutsCommandsAndSeparators)
{
    const TToolbarLayout* format = FindToolbarLayout(QStringLiteral("ToolbarFormat"));
    ASSERT_NE(format, nullptr);
    const QStringList defaults = DefaultToolbarButtons(*format);
    // In the defaults, the layout's separators appear as "|" between command names.
    EXPECT_EQ(defaults.mid(0, 3), (QStringList{"actFormatBrack", "|", "actFormatUpperCase"}));
    EXPECT_EQ(defaults.last(), "actEditInsertColor");
    EXPECT_EQ(FindToolbarLayout(QStringLiteral("NoSuchBar")), nullptr);
    // Every customizable toolbar has a layout, so defaults can be computed for each.
    for (const QString& name : CustomizableToolbars())
        EXPECT_NE(FindToolbarLayout(name), nullptr) << name;
}

TEST_F(ToolbarButtonsTest, OnlyChangedToolbarsAreStoredAndResetForgetsThem)
{
    TRegistry registry;
    const QStringList mainDefaults = DefaultToolbarButtons(*FindToolbarLayout("Toolbar"));
    const QStringList changed = {"actFormatUpperCase", "|", "actFileNew"};
    // "NoSuchBar" has no layout, so nothing is stored for it, yet the write as a whole still
    // reports success.
    ASSERT_TRUE(WriteCustomToolbars(
        registry,
        {{"Toolbar", changed}, {"ToolbarView", {"actViewRuler"}}, {"NoSuchBar", {"actFileNew"}}}));
    QMap<QString, QStringList> stored = ReadCustomToolbars(registry);
    EXPECT_EQ(stored.keys(), (QStringList{"Toolbar", "ToolbarView"}));
    EXPECT_EQ(stored.value("Toolbar"), changed);

    // Back to its default: the value goes, so a later version's default applies.
    ASSERT_TRUE(WriteCustomToolbars(registry, {{"Toolbar", mainDefaults}}));
    stored = ReadCustomToolbars(registry);
    EXPECT_EQ(stored.keys(), (QStringList{"ToolbarView"}));

    // A value of another type is no list of ours: that bar keeps its default.
    ASSERT_TRUE(registry.OpenKey(cButtonsKey, true));
    registry.WriteInteger(QStringLiteral("ToolbarFormat"), 7);
    registry.CloseKey();
    EXPECT_EQ(ReadCustomToolbars(registry).keys(), (QStringList{"ToolbarView"}));

    // The whole key goes, not only its values.
    ASSERT_TRUE(DeleteCustomToolbars(registry));
    EXPECT_FALSE(registry.KeyExists(cButtonsKey));
    EXPECT_TRUE(ReadCustomToolbars(registry).isEmpty());
}

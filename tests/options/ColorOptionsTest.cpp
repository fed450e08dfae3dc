// The colour group: scheme colours and filters in the settings store, and the export of a scheme.

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "options/uColorOptions.h"
#include "support/TestSupport.h"

#include <QFile>

namespace
{
using TAttributes = QList<THighlighterAttribute>;

// Attributes that SetUp installs as the Pascal scheme's in-memory colours. Each entry is the
// attribute name, an integer, foreground, background and style, in the order the assertions below
// read them. Tests compare loads against this list to see whether the store replaced anything.
const TAttributes cPascalBuiltIn = {
    {QStringLiteral("Comment"), 1, clNavy, clNone, fsItalic},
    {QStringLiteral("Reserved Word"), 2, clBlack, clNone, fsBold},
    {QStringLiteral("String"), 3, clNavy, clNone, 0},
};
// The CSS scheme's in-memory attributes. The CSS scheme is at position 10, which loading position
// 3 reaches through its sub-schemes.
const TAttributes cCssBuiltIn = {
    {QStringLiteral("Css: Comment"), 1, clGray, clNone, fsItalic},
    {QStringLiteral("Css: Property"), 2, clBlue, clNone, 0},
};

// Each test runs on the isolated settings store of TIsolatedTest. Before each test the
// highlighters are reset and the Pascal and CSS schemes are seeded with the lists above.
class ColorOptionsTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // Resetting before seeding keeps attribute edits made by an earlier test out of this
        // test's comparisons.
        ResetHighlighters();
        GetHighlighters().SetSchemeAttributes(QStringLiteral("Pascal File"), cPascalBuiltIn);
        GetHighlighters().SetSchemeAttributes(QStringLiteral("Cascading Stylesheet"), cCssBuiltIn);
        // Records every position the highlighters report as changed, in order. Tests clear the
        // list just before the step they check, so earlier notifications do not count.
        GetHighlighters().SetAttributesChangedHandler(
            [this](int position) { m_notified.append(position); });
    }
    void TearDown() override
    {
        // Resetting again before the base teardown leaves the highlighters without this fixture's
        // edits for whatever runs next.
        ResetHighlighters();
        TIsolatedTest::TearDown();
    }

    TColorOptions& Colors() { return GetApplicationOptions().Color(); }
    static TAttributes AttributesOf(const QString& scheme)
    {
        return GetHighlighters().Entry(GetHighlighters().IndexOfScheme(scheme)).Attributes;
    }
    static void WriteValue(const QString& key, const QString& name, const TRegValue& value)
    {
        // Writes straight to the store below the settings root, without going through the colour
        // group. A test can then place values the group will pick up on its next load.
        TSettingsStore::Instance().WriteValue(SettingsRoot() + key, name, value);
    }
    static bool ReadValue(const QString& key, const QString& name, TRegValue& value)
    {
        return TSettingsStore::Instance().ReadValue(SettingsRoot() + key, name, value);
    }

    // Position of "Pascal File": BuiltInSchemes()[18] supplies its filter, and SchemeKeyPath(18)
    // ends in "Pascal File".
    const int m_pascal = 18;
    const int m_css = 10;
    QList<int> m_notified;
};

TEST_F(ColorOptionsTest, ColoursRoundTripThroughTheStore)
{
    // Saving writes each attribute as a subkey named after it under Color\<scheme>. The scheme's
    // filter goes as DefaultFilter on the scheme key itself.
    Colors().SaveScheme(m_pascal);
    TRegValue value;
    ASSERT_TRUE(ReadValue(QStringLiteral("Color\\Pascal File\\Reserved Word"),
                          QStringLiteral("Style"), value));
    EXPECT_EQ(value, TRegValue::FromInteger(fsBold));
    ASSERT_TRUE(ReadValue(QStringLiteral("Color\\Pascal File\\Comment"),
                          QStringLiteral("Foreground"), value));
    EXPECT_EQ(value, TRegValue::FromInteger(clNavy));
    ASSERT_TRUE(
        ReadValue(QStringLiteral("Color\\Pascal File"), QStringLiteral("DefaultFilter"), value));
    EXPECT_EQ(value, TRegValue::FromString(TdmHighlighters::BuiltInSchemes()[18].Filter));

    // Stored colours come back over in-memory edits, and the highlighters hear of it.
    TdmHighlighters& highlighters = GetHighlighters();
    highlighters.SetAttribute(m_pascal, {QStringLiteral("Comment"), 1, clRed, clWhite, fsBold});
    // Style 15 and the new colours differ from every built-in value, so the reload must visibly
    // undo all of them.
    highlighters.SetAttribute(m_pascal, {QStringLiteral("String"), 3, clLime, clBlack, 15});
    // Cleared after the edits so only LoadScheme's notifications are compared.
    m_notified.clear();
    Colors().LoadScheme(m_pascal);
    EXPECT_EQ(AttributesOf(QStringLiteral("Pascal File")), cPascalBuiltIn);
    // Loading a single-language scheme reports exactly one change: the scheme's own position.
    EXPECT_EQ(m_notified, QList<int>({m_pascal}));

    // And values that are not plain RGB survive exactly.
    const TAttributes odd = {{QStringLiteral("Comment"), 1, clAutomatic, clWindow, 15},
                             cPascalBuiltIn[1],
                             {QStringLiteral("String"), 3, TColor(0x80000000u), clDefault, 0}};
    // clAutomatic, clWindow, clDefault and the high-bit value must come back as the same values
    // after a save and load. cPascalBuiltIn[1] sits between them unchanged.
    for (const THighlighterAttribute& attribute : odd)
        highlighters.SetAttribute(m_pascal, attribute);
    Colors().SaveScheme(m_pascal);
    // Putting the built-ins back in memory before loading proves that the odd values come from the
    // store.
    highlighters.ReplaceAttributes(m_pascal, cPascalBuiltIn);
    Colors().LoadScheme(m_pascal);
    EXPECT_EQ(AttributesOf(QStringLiteral("Pascal File")), odd);
}

TEST_F(ColorOptionsTest, OnlyStoredValuesReplaceBuiltInColours)
{
    // Never saved: no key, nothing changes.
    Colors().LoadScheme(m_pascal);
    // No Color\Pascal File key exists yet, so all three built-in attributes stay.
    EXPECT_EQ(AttributesOf(QStringLiteral("Pascal File")), cPascalBuiltIn);

    WriteValue(QStringLiteral("Color\\Pascal File\\Comment"), QStringLiteral("Foreground"),
               TRegValue::FromInteger(clRed));
    // A string where an integer is expected is ignored for that value only. Comment keeps
    // fsItalic, while its stored Foreground still applies.
    WriteValue(QStringLiteral("Color\\Pascal File\\Comment"), QStringLiteral("Style"),
               TRegValue::FromString(QStringLiteral("bold"))); // garbage keeps the style
    // 0x7F masked down to the style bits gives cFontStyleMask, which is what the expected list
    // sets for String.
    WriteValue(QStringLiteral("Color\\Pascal File\\String"), QStringLiteral("Style"),
               TRegValue::FromInteger(0x7F)); // only the four style bits count
    // A subkey for an attribute the scheme lacks adds nothing to the list.
    WriteValue(QStringLiteral("Color\\Pascal File\\Unknown"), QStringLiteral("Style"),
               TRegValue::FromInteger(fsBold));
    Colors().LoadScheme(m_pascal);
    TAttributes expected = cPascalBuiltIn;
    expected[0].Foreground = clRed;
    expected[2].Style = cFontStyleMask;
    EXPECT_EQ(AttributesOf(QStringLiteral("Pascal File")), expected);

    // Positions without a scheme do nothing.
    m_notified.clear();
    // -1 and 65 lie outside 0..64. Loading or saving there neither notifies nor changes anything.
    Colors().LoadScheme(-1);
    Colors().LoadScheme(65);
    Colors().SaveScheme(65);
    EXPECT_TRUE(m_notified.isEmpty());
}

TEST_F(ColorOptionsTest, MultiLanguageSchemeLoadsItsSubSchemes)
{
    WriteValue(QStringLiteral("Color\\Cascading Stylesheet\\Css: Property"),
               QStringLiteral("Foreground"), TRegValue::FromInteger(clMaroon));
    // Position 3 is "ASP File". Loading it also loads its sub-schemes, so the value stored for the
    // CSS scheme reaches position 10.
    Colors().LoadScheme(3);
    EXPECT_EQ(AttributesOf(QStringLiteral("Cascading Stylesheet"))[1].Foreground, clMaroon);
    // The sub-schemes first, the multi-language scheme last, when everything is in place.
    EXPECT_EQ(m_notified, QList<int>({m_css, 17, 25, 3}));

    // A switched-off sub-scheme is skipped.
    GetHighlighters().ApplyNotUsed(QStringLiteral("9-"));
    // Cleared so only the second load's notifications are compared.
    m_notified.clear();
    Colors().LoadScheme(3);
    // With one sub-scheme switched off, two sub-schemes load. Their expected positions are 16 and
    // 24 rather than 17 and 25, and position 3 still comes last.
    EXPECT_EQ(m_notified, QList<int>({16, 24, 3}));
}

TEST_F(ColorOptionsTest, LoadReadsEverySchemeAndSaveWritesNothing)
{
    WriteValue(QStringLiteral("Color\\Pascal File\\String"), QStringLiteral("Background"),
               TRegValue::FromInteger(clSilver));
    // Load goes through every scheme, so the value stored for Pascal reaches it without an
    // explicit LoadScheme.
    Colors().Load();
    EXPECT_EQ(AttributesOf(QStringLiteral("Pascal File"))[2].Background, clSilver);
    // 65 schemes give 65 notifications. ASP loading its three sub-schemes again adds 3, making 68.
    EXPECT_EQ(m_notified.size(), 65 + 3); // ASP's sub-schemes once more
    // Save leaves the store untouched: no scheme key appears, for example for "Text File".
    Colors().Save();
    EXPECT_FALSE(
        TSettingsStore::Instance().KeyExists(SettingsRoot() + QStringLiteral("Color\\Text File")));
}

TEST_F(ColorOptionsTest, SchemeLookupAndKeyPath)
{
    // Valid positions are 0 to 64; SchemeAt returns null outside that range.
    EXPECT_EQ(Colors().SchemeCount(), 65);
    EXPECT_EQ(Colors().SchemeAt(-1), nullptr);
    EXPECT_EQ(Colors().SchemeAt(65), nullptr);
    ASSERT_NE(Colors().SchemeAt(3), nullptr);
    EXPECT_EQ(Colors().SchemeAt(3)->Name, QStringLiteral("ASP File"));
    EXPECT_EQ(Colors().IndexOfScheme(QStringLiteral("Concorde Xal")), 64);
    // Name lookup is case-sensitive, so the lowercase name gives -1.
    EXPECT_EQ(Colors().IndexOfScheme(QStringLiteral("concorde xal")), -1);
    // The path joins the full hive path of the settings root with Color\<scheme name> and ends
    // with a backslash. An invalid position yields an empty string.
    EXPECT_EQ(Colors().SchemeKeyPath(m_pascal),
              QStringLiteral("HKEY_CURRENT_USER\\Software\\Brennsholt\\Tessary3\\Color\\Pascal "
                             "File\\"));
    EXPECT_EQ(Colors().SchemeKeyPath(-1), QString());
}

TEST_F(ColorOptionsTest, ExtensionsEditTheFilter)
{
    // GetExtensions returns the text between the parentheses of the filter's description, with the
    // blank kept as it stands.
    EXPECT_EQ(Colors().GetExtensions(m_pascal),
              QStringLiteral("*.pas;*.dpr;*.dpk;*.inc; *.~pas;*.~dfm"));
    // Every keystroke in the field sets the filter again: the blank never multiplies.
    for (const char* typed : {"*", "*.", "*.p", "*.pa", "*.pas"})
        Colors().SetExtensions(m_pascal, QString::fromUtf8(typed));
    // Each call rebuilds both the description and the pattern from the typed text. After the five
    // calls only "*.pas" is left, with no blank and nothing of earlier text.
    EXPECT_EQ(Colors().SchemeAt(m_pascal)->Filter, QStringLiteral("Pascal Files (*.pas)|*.pas"));
    EXPECT_EQ(Colors().GetExtensions(m_pascal), QStringLiteral("*.pas"));
    // ".dpr" is no longer in any pattern, so no scheme claims it.
    EXPECT_EQ(GetHighlighters().FindSchemeByExtension(QStringLiteral("*.dpr")), -1);

    // A bar in the typed text becomes a semicolon in both the description and the pattern.
    Colors().SetExtensions(m_pascal, QStringLiteral("*.pp|*.lpr"));
    EXPECT_EQ(Colors().SchemeAt(m_pascal)->Filter,
              QStringLiteral("Pascal Files (*.pp;*.lpr)|*.pp;*.lpr"));

    GetHighlighters().SetFilter(0, QStringLiteral("no parenthesis"));
    Colors().SetExtensions(0, QStringLiteral("*.txt"));
    // The filter had no parenthesis, so no description survives. The result starts with a blank
    // before "(*.txt)".
    EXPECT_EQ(Colors().SchemeAt(0)->Filter, QStringLiteral(" (*.txt)|*.txt"));
    GetHighlighters().SetFilter(0, QStringLiteral("no bar"));
    // A filter without a bar gives no extensions at all.
    EXPECT_EQ(Colors().GetExtensions(0), QString());
}

TEST_F(ColorOptionsTest, StoredFiltersReplaceTheBuiltInOnes)
{
    WriteValue(QStringLiteral("Color\\C++ File"), QStringLiteral("DefaultFilter"),
               TRegValue::FromString(QStringLiteral("C++ Files (*.cc)|*.cc")));
    WriteValue(QStringLiteral("Color\\Pascal File"), QStringLiteral("DefaultFilter"),
               TRegValue::FromString(QString()));
    TSettingsStore::Instance().CreateKey(SettingsRoot() + QStringLiteral("Color\\Perl File"));
    WriteValue(QStringLiteral("Color\\Python File"), QStringLiteral("DefaultFilter"),
               TRegValue::FromInteger(7));
    // LoadFilters reads DefaultFilter from each scheme key, and a string value, even an empty one,
    // replaces the built-in filter.
    Colors().LoadFilters();

    TdmHighlighters& highlighters = GetHighlighters();
    // Position 9 is "C++ File". Its stored filter also drives FindSchemeByExtension.
    EXPECT_EQ(highlighters.Entry(9).Filter, QStringLiteral("C++ Files (*.cc)|*.cc"));
    EXPECT_EQ(highlighters.FindSchemeByExtension(QStringLiteral("*.cc")), 9);
    // An empty stored filter, or a key without the value, still replaces: no extension matches.
    EXPECT_EQ(highlighters.Entry(m_pascal).Filter, QString());
    // Position 20 is "Perl File", whose key exists but holds no DefaultFilter.
    EXPECT_EQ(highlighters.Entry(20).Filter, QString());
    EXPECT_EQ(highlighters.FindSchemeByExtension(QStringLiteral("*.pm")), -1);
    // A value of another type leaves the built-in filter; so does a missing key.
    EXPECT_EQ(highlighters.Entry(22).Filter, QStringLiteral("Python Files (*.py)|*.py"));
    // Position 16 ("Java File") has no key at all.
    EXPECT_EQ(highlighters.Entry(16).Filter, QStringLiteral("Java Files (*.java)|*.java"));
}

TEST_F(ColorOptionsTest, ExportWritesTheSchemeSubtree)
{
    // This edit is only in memory. The export still carries clGreen, so exported values follow the
    // current attributes even though the Pascal scheme was never saved.
    GetHighlighters().SetAttribute(m_pascal,
                                   {QStringLiteral("Comment"), 1, clGreen, clNone, fsItalic});
    // Saving the CSS scheme puts another scheme's keys in the store. The last check then shows
    // that the export leaves them out.
    Colors().SaveScheme(m_css);
    const QString fileName = TestFolder() + QStringLiteral("/Pascal File.reg");
    QString error;
    ASSERT_TRUE(Colors().ExportScheme(m_pascal, fileName, &error)) << error;

    TStoreTree tree;
    QString parseError;
    ASSERT_TRUE(ParseStoreText(QString::fromUtf8(ReadFile(fileName)), tree, &parseError))
        << parseError;
    const QString base = QStringLiteral("software\\brennsholt\\tessary3\\color\\pascal file");
    QStringList withValues;
    // Only keys holding values are compared, so parent keys written without values do not matter.
    // Paths are lowercased so the case used in the file does not matter either.
    for (const TStoreKey& key : tree.Keys)
        if (!key.Values.isEmpty())
            withValues.append(key.Path.toLower());
    EXPECT_EQ(withValues, QStringList({base, base + QStringLiteral("\\comment"),
                                       base + QStringLiteral("\\reserved word"),
                                       base + QStringLiteral("\\string")}));
    const TStoreKey& comment = tree.Keys[base + QStringLiteral("\\comment")];
    EXPECT_TRUE(comment.Values.contains(
        qMakePair(QStringLiteral("Foreground"), TRegValue::FromInteger(clGreen))));
    // Nothing of the other schemes' or groups' keys.
    EXPECT_FALSE(ReadFile(fileName).contains("Cascading"));
}

TEST_F(ColorOptionsTest, ExportFailureSaysWhy)
{
    const QString fileName = TestFolder() + QStringLiteral("/missing/folder/x.reg");
    QString error;
    // The folder does not exist, so the file cannot be written. The call returns false, the
    // message adds a reason after the fixed prefix, and no file is left behind.
    EXPECT_FALSE(Colors().ExportScheme(m_pascal, fileName, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Exporting settings failed.\n"))) << error;
    EXPECT_GT(error.size(), QStringLiteral("Exporting settings failed.\n").size());
    EXPECT_FALSE(QFile::exists(fileName));

    // An invalid position fails without creating the file.
    EXPECT_FALSE(Colors().ExportScheme(-1, TestFolder() + QStringLiteral("/y.reg"), &error));
    EXPECT_FALSE(QFile::exists(TestFolder() + QStringLiteral("/y.reg")));
}
} // namespace

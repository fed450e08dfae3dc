// The highlighter catalogue: its table, the scheme a file opens with, switching entries off,
// matching pairs and the web versions.

#include "options/dmHL.h"
#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "support/TestSupport.h"

namespace
{
class HighlightersTest : public TIsolatedTest
{
protected:
    // The process-wide catalogue is reset before and after each test, because the last test
    // changes it through the options. m_catalogue is a separate instance, built fresh for each
    // test.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        ResetHighlighters();
    }
    void TearDown() override
    {
        ResetHighlighters();
        TIsolatedTest::TearDown();
    }

    // Creates the settings root if needed. A failed open ends only this helper, not the test, as
    // ASSERT does in a void function.
    static void StoreRootString(const QString& name, const QString& value)
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteString(name, value);
        registry.CloseKey();
    }
    // The stored "notUsedHL", or nothing when the value does not exist.
    static std::optional<QString> StoredNotUsed()
    {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(SettingsRoot()) ||
            !registry.ValueExists(QStringLiteral("notUsedHL")))
            return std::nullopt;
        return registry.ReadString(QStringLiteral("notUsedHL"));
    }

    TdmHighlighters m_catalogue;
};

TEST_F(HighlightersTest, BuiltInTableHoldsTheShippedEntriesInOrder)
{
    // Positions here are table positions. The sampled filters are kept exactly as shipped,
    // including spaces and differences between the description and the pattern list.
    const QList<TSchemeEntry>& schemes = TdmHighlighters::BuiltInSchemes();
    ASSERT_EQ(schemes.size(), 65);
    struct TRow {
        int Position;
        const char* Name;
        const char* Filter;
    };
    const TRow rows[] = {
        {0, "Text File", "Text Files (*.txt)|*.txt"},
        {1, "MS-DOS Batch File", "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"},
        {2, "HTML Document", "HTML Document (*.htm,*.html)|*.htm;*.html"},
        {3, "ASP File", "ASP Files (*.asp)|*.asp"},
        {4, "Msg file", "Msg Files (*.msg)|*.msg"},
        {9, "C++ File", "C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp"},
        {18, "Pascal File",
         "Pascal Files (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc; *.~pas;*.~dfm"},
        {27, "XML Document",
         "XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd;*.rdf;*.xul)"
         "|*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.rdf;*.xul"},
        {28, "UNIX Shell Scripts", "UNIX Shell Scripts (*.sh,*gbs,*.conf)|*.sh;*.gbs;*.conf"},
        {36, "Kix Scripts", "KiXtart Scripts (*.kix)|*.kix"},
        {43, "Haskell C++", "C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp"},
        {46, "Vrml97/X3D World",
         "Vrml97/X3D World (*.wrl;*.wrml;*.vrl;*.vrml;*.x3d)|*.wrl;*.wrml;*.vrl;*.vrml;*.x3d"},
        {55, "R files", "R files (*.r, *.q)|*.r;*.q"},
        {56, "ActionScript File", "ActionScript Files (*.as; *.mx)|*.as;*.mx"},
        {63, "WML Document", "WML Document (*.wml)|*.wml"},
        {64, "Concorde Xal", "Concorde XAL files (*.xal)|*.xal"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Position);
        EXPECT_EQ(schemes[row.Position].Name, QString::fromUtf8(row.Name));
        EXPECT_EQ(schemes[row.Position].Filter, QString::fromUtf8(row.Filter));
    }
    // The ASP entry names the schemes embedded in it.
    EXPECT_EQ(schemes[3].SubSchemes,
              QStringList({"Cascading Stylesheet", "Javascript File", "VBScript File"}));

    // A fresh catalogue is the whole table; outside it there is an empty entry, never a crash.
    EXPECT_EQ(m_catalogue.Count(), 65);
    EXPECT_EQ(m_catalogue.Entry(64).Name, QStringLiteral("Concorde Xal"));
    EXPECT_TRUE(m_catalogue.Entry(65).Name.isEmpty());
    EXPECT_TRUE(m_catalogue.Entry(-1).Name.isEmpty());
    EXPECT_EQ(m_catalogue.IndexOfScheme(QStringLiteral("Pascal File")), 18);
    // Name lookup is case-sensitive.
    EXPECT_EQ(m_catalogue.IndexOfScheme(QStringLiteral("pascal file")), -1);
}

TEST_F(HighlightersTest, FindSchemeByExtensionTakesTheFirstFilterThatClaimsIt)
{
    struct TCase {
        const char* Pattern;
        int Expected;
    };
    // Positions of the full table. The earlier entry wins: "*.inc" gives 6 although Pascal at 18
    // lists it too. "*.aspx" is not matched by the shorter "*.asp". "*.gbs" is found from the
    // pattern list although the description writes "*gbs".
    const TCase cases[] = {
        {"*.txt", 0},
        {"*.inc", 6},
        {"*.asm", 26},
        {"*.prg", 6},
        {"*.pl", 20},
        {"*.c", 9},
        {"*.h", 9},
        {"*.cmd", 1},
        {"*.html", 2},
        {"*.gbs", 28},
        {"*.conf", 28},
        {"*.r", 55},
        {"*.~pas", 18},
        {"*.mx", 56},
        // Only the last pattern of its list and not in the description: never found.
        {"*.~dfm", -1},
        {"*.aspx", -1},
        // Letter case counts: the caller lowers the extension.
        {"*.PAS", -1},
        {"", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(m_catalogue.FindSchemeByExtension(QString::fromUtf8(c.Pattern)), c.Expected)
            << c.Pattern;
}

TEST_F(HighlightersTest, SchemeForOpenedFile)
{
    struct TCase {
        const char* What;
        const char* FileName;
        std::optional<QString> History;
        bool SavePos;
        std::optional<int> Expected;
    };
    // A name without an extension gives position 2, and an unknown extension gives 0 (Text File).
    // A history name is used only when SavePos is set, and then it overrides the extension. An
    // unknown history name gives nullopt instead of falling back to the extension.
    const TCase cases[] = {
        {"no extension", "/home/u/readme", std::nullopt, true, 2},
        {"trailing dot", "/home/u/notes.", std::nullopt, true, 2},
        {"dot only in the folder", "/home/u/my.src/Makefile", std::nullopt, true, 2},
        {"unknown extension", "/w/page.aspx", std::nullopt, true, 0},
        {"unreachable pattern", "/w/unit.~dfm", std::nullopt, true, 0},
        {"extension is lowered", "/w/A.PAS", std::nullopt, true, 18},
        {"first claim wins", "/w/x.inc", std::nullopt, true, 6},
        {"history decides", "/w/a.txt", QStringLiteral("Pascal File"), true, 18},
        {"history ignored without SavePos", "/w/a.txt", QStringLiteral("Pascal File"), false, 0},
        {"unknown history name selects nothing", "/w/a.pas", QStringLiteral("Gone"), true,
         std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(
            m_catalogue.SchemeForOpenedFile(QString::fromUtf8(c.FileName), c.History, c.SavePos),
            c.Expected)
            << c.What;
}

TEST_F(HighlightersTest, NotUsedTextIsParsedToValidListPositions)
{
    struct TCase {
        const char* What;
        const char* Text;
        QList<int> Expected;
    };
    // Numbers are list rows, one less than the table position, so with 65 entries only 0 to 63 are
    // valid. The result is sorted with repeats dropped. Blanks, empty parts and parts without a
    // number are skipped.
    const TCase cases[] = {
        {"empty", "", {}},
        {"two entries", "3-17-", {3, 17}},
        {"sorted", "17-3-", {3, 17}},
        {"blanks and empty parts", " 17 -  3 --", {3, 17}},
        {"no number", "x-3-", {3}},
        {"repeated number", "3-3-", {3}},
        {"64 would be position 65, past the end", "63-64-", {63}},
        {"\"-\" separates: position 0 cannot be named", "-1-", {1}},
        {"garbage", "abc", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseNotUsed(QString::fromUtf8(c.Text), 65), c.Expected) << c.What;
    // NotUsedText keeps the given order and ends every number with "-"; an empty list gives an
    // empty string.
    EXPECT_EQ(NotUsedText({5, 2}), QStringLiteral("5-2-"));
    EXPECT_EQ(NotUsedText({}), QString());
}

TEST_F(HighlightersTest, SwitchedOffEntriesLeaveTheCatalogue)
{
    // Row 0 is table position 1, the batch file entry, so every later entry moves down one.
    // Entry(2) is now ASP File, and "*.pas" is found at 17 instead of 18. A name without an
    // extension still gives position 2, which now holds ASP File.
    m_catalogue.ApplyNotUsed(QStringLiteral("0-"));
    EXPECT_EQ(m_catalogue.Count(), 64);
    EXPECT_EQ(m_catalogue.IndexOfScheme(QStringLiteral("MS-DOS Batch File")), -1);
    EXPECT_EQ(m_catalogue.Entry(2).Name, QStringLiteral("ASP File"));
    EXPECT_EQ(m_catalogue.SchemeForOpenedFile(QStringLiteral("readme"), std::nullopt, true), 2);
    EXPECT_EQ(m_catalogue.FindSchemeByExtension(QStringLiteral("*.bat")), -1);
    EXPECT_EQ(m_catalogue.FindSchemeByExtension(QStringLiteral("*.pas")), 17);

    // Applying again starts from the full table; the dialog's list always names every entry.
    m_catalogue.ApplyNotUsed(QStringLiteral("63-3-"));
    // Rows 3 and 63 are table positions 4 and 64. Positions 1 to 3 stay put, Baan moves from 5 to
    // 4 and WML from 63 to 62.
    EXPECT_EQ(m_catalogue.Count(), 63);
    EXPECT_EQ(m_catalogue.Entry(1).Name, QStringLiteral("MS-DOS Batch File"));
    EXPECT_EQ(m_catalogue.Entry(4).Name, QStringLiteral("Baan 4GL File"));
    EXPECT_EQ(m_catalogue.Entry(62).Name, QStringLiteral("WML Document"));
    EXPECT_EQ(m_catalogue.SwitchedOffList(), QList<int>({3, 63}));
    // SwitchOffNames always lists the whole table except Text File, whatever is switched off.
    const QStringList names = m_catalogue.SwitchOffNames();
    ASSERT_EQ(names.size(), 64);
    EXPECT_EQ(names.first(), QStringLiteral("MS-DOS Batch File"));
    EXPECT_EQ(names.last(), QStringLiteral("Concorde Xal"));
    // Each of the 63 remaining entries adds "|description|patterns", which makes two bars per
    // entry, the first of them leading the text.
    EXPECT_EQ(m_catalogue.DialogFilters().count(QLatin1Char('|')), 2 * 63);
    EXPECT_TRUE(m_catalogue.DialogFilters().startsWith(QStringLiteral("|Text Files (*.txt)|")));
}

TEST_F(HighlightersTest, StoredNotUsedIsReadAtStartUpAndRewrittenOnConfirm)
{
    StoreRootString(QStringLiteral("notUsedHL"), QStringLiteral("17-3-"));
    // "17-3-" removes table positions 4 and 18, which leaves 63 entries.
    m_catalogue.ApplyStoredNotUsed();
    EXPECT_EQ(m_catalogue.Count(), 63);
    EXPECT_EQ(m_catalogue.IndexOfScheme(QStringLiteral("Pascal File")), -1);
    EXPECT_EQ(m_catalogue.SwitchedOffList(), QList<int>({3, 17}));

    // The list positions in list order; the catalogue of this run stays.
    m_catalogue.ConfirmSwitchOff({5, 2});
    // The stored text keeps the given order and the switched-off list is sorted. Count stays 63
    // because confirming does not rebuild the entries of this run.
    EXPECT_EQ(StoredNotUsed(), QStringLiteral("5-2-"));
    EXPECT_EQ(m_catalogue.SwitchedOffList(), QList<int>({2, 5}));
    EXPECT_EQ(m_catalogue.Count(), 63);

    m_catalogue.ConfirmSwitchOff({});
    // An empty confirm still writes the value, as an empty string.
    EXPECT_EQ(StoredNotUsed(), QString());
    EXPECT_TRUE(m_catalogue.SwitchedOffList().isEmpty());
}

TEST_F(HighlightersTest, MatchingPairsByScheme)
{
    using P = TMatchingPair;
    // Pairs are chosen by scheme name: C++, C# and Java share this list, while Haskell C++ gets
    // none despite its C++ filter.
    const QList<P> cppPairs = {{"(", ")", P::tcSymbol},          {"[", "]", P::tcSymbol},
                               {"{", "}", P::tcSymbol},          {"case", "break", P::tcKeyword},
                               {"case", "return", P::tcKeyword}, {"do", "while", P::tcKeyword}};
    EXPECT_EQ(MatchingPairsOfScheme(QStringLiteral("C++ File")), cppPairs);
    EXPECT_EQ(MatchingPairsOfScheme(QStringLiteral("C# File")), cppPairs);
    EXPECT_EQ(MatchingPairsOfScheme(QStringLiteral("Java File")), cppPairs);
    EXPECT_EQ(MatchingPairsOfScheme(QStringLiteral("Visual Basic File")),
              QList<P>({{"(", ")", P::tcSymbol},
                        {"[", "]", P::tcSymbol},
                        {"for", "next", P::tcKeyword},
                        {"do", "until", P::tcKeyword}}));
    const QList<P> pascal = MatchingPairsOfScheme(QStringLiteral("Pascal File"));
    ASSERT_EQ(pascal.size(), 15);
    EXPECT_EQ(pascal[2], P({"begin", "end", P::tcKeyword}));
    EXPECT_EQ(pascal[12], P({"repeat", "until", P::tcKeyword}));
    EXPECT_EQ(pascal[14], P({"if", "then", P::tcKeyword}));
    EXPECT_TRUE(MatchingPairsOfScheme(QStringLiteral("Haskell C++")).isEmpty());
    EXPECT_TRUE(MatchingPairsOfScheme(QStringLiteral("Text File")).isEmpty());

    // The web family by the name standing at a position, whatever was switched off before it.
    m_catalogue.ApplyNotUsed(QStringLiteral("0-"));
    // These were table positions 2, 10, 17, 21, 27 and 63 before the row-0 switch-off moved them
    // down one; 1 is HTML Document and 62 is WML Document.
    const QList<int> webPositions = {1, 9, 16, 20, 26, 62};
    for (int position = 0; position < m_catalogue.Count(); ++position)
        EXPECT_EQ(m_catalogue.IsWebFamily(position), webPositions.contains(position)) << position;
    const QList<P> web = m_catalogue.MatchingPairs(62);
    // Sixteen pairs: the three brackets once for each of the CSS, script and PHP symbol classes,
    // then from index 9 the seven tag pairs in order.
    ASSERT_EQ(web.size(), 16);
    for (P::TTokenClass symbols : {P::tcCssSymbol, P::tcScriptSymbol, P::tcPhpSymbol})
        for (const P& pair : QList<P>{{"(", ")"}, {"{", "}"}, {"[", "]"}})
            EXPECT_EQ(web.count(P{pair.Open, pair.Close, symbols}), 1) << pair.Open;
    EXPECT_EQ(web.mid(9), QList<P>({{"<", ">", P::tcTag},
                                    {"<", "/>", P::tcTag},
                                    {"</", ">", P::tcTag},
                                    {"<!", ">", P::tcTag},
                                    {"<![cdata[", "]]>", P::tcTag},
                                    {"<?", "?>", P::tcTag},
                                    {"<%", "%>", P::tcTag}}));
    // Position 17 holds Pascal File after the shift, so its pairs equal the ones looked up by
    // name.
    EXPECT_EQ(m_catalogue.MatchingPairs(17), pascal);
}

TEST_F(HighlightersTest, AttributesAreRegisteredByNameAndEditsNotify)
{
    const THighlighterAttribute comment{QStringLiteral("Comment"), 1, clGreen, clNone, fsItalic};
    const THighlighterAttribute keyword{QStringLiteral("Reserved Word"), 5, clBlue, clNone, 0};
    m_catalogue.ApplyNotUsed(QStringLiteral("0-"));
    // A switched-off scheme may be registered too; nothing shifts.
    m_catalogue.SetSchemeAttributes(QStringLiteral("MS-DOS Batch File"), {comment});
    m_catalogue.SetSchemeAttributes(QStringLiteral("Pascal File"), {comment, keyword});
    const int pascal = m_catalogue.IndexOfScheme(QStringLiteral("Pascal File"));
    EXPECT_EQ(m_catalogue.Entry(pascal).Attributes,
              QList<THighlighterAttribute>({comment, keyword}));

    QList<int> notified;
    m_catalogue.SetAttributesChangedHandler([&](int position) { notified.append(position); });
    THighlighterAttribute edited = keyword;
    edited.Foreground = clRed;
    edited.Style = fsBold | 0x30; // bits beyond the four styles are dropped
    // SetAttribute finds the attribute by name within the entry, keeps only the four style bits
    // and reports the position to the handler.
    EXPECT_TRUE(m_catalogue.SetAttribute(pascal, edited));
    EXPECT_EQ(notified, QList<int>({pascal}));
    EXPECT_EQ(m_catalogue.Entry(pascal).Attributes[1].Foreground, clRed);
    EXPECT_EQ(m_catalogue.Entry(pascal).Attributes[1].Style, int(fsBold));
    // An unknown attribute name or an out-of-range position fails and notifies nothing.
    EXPECT_FALSE(m_catalogue.SetAttribute(pascal, {QStringLiteral("Nope"), 9}));
    EXPECT_FALSE(m_catalogue.SetAttribute(99, edited));
    EXPECT_EQ(notified.size(), 1);

    // Registering again (a highlighter made for another page) keeps the current colours.
    THighlighterAttribute string{QStringLiteral("String"), 7, clNavy, clNone, 0};
    // The new list decides which attributes remain and in what order. Reserved Word keeps the
    // edited red, String is taken as given and Comment is dropped.
    m_catalogue.SetSchemeAttributes(QStringLiteral("Pascal File"), {keyword, string});
    const QList<THighlighterAttribute>& now = m_catalogue.Entry(pascal).Attributes;
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].Foreground, clRed);
    EXPECT_EQ(now[1], string);
}

TEST_F(HighlightersTest, TheAttributeSourceIsAskedOnceForEachSchemeWhenItIsFirstNeeded)
{
    const THighlighterAttribute comment{QStringLiteral("Comment"), 1, clGreen, clNone, 0};
    QStringList asked;
    m_catalogue.SetSchemeAttributes(QStringLiteral("Java File"), {comment});
    // The source fills an entry only when its attributes were neither registered nor replaced, and
    // the lambda records every request.
    m_catalogue.SetAttributeSource([&](const QString& scheme) {
        asked.append(scheme);
        return QList<THighlighterAttribute>{comment};
    });
    // Names alone, as the scheme menu and the stored filters want them, ask for nothing.
    for (int position = 0; position < m_catalogue.Count(); ++position)
        EXPECT_FALSE(m_catalogue.SchemeName(position).isEmpty());
    // One past the end gives an empty name.
    EXPECT_TRUE(m_catalogue.SchemeName(m_catalogue.Count()).isEmpty());
    EXPECT_TRUE(asked.isEmpty());

    const int pascal = m_catalogue.IndexOfScheme(QStringLiteral("Pascal File"));
    const int perl = m_catalogue.IndexOfScheme(QStringLiteral("Perl File"));
    const int sql = m_catalogue.IndexOfScheme(QStringLiteral("SQL File"));
    const int java = m_catalogue.IndexOfScheme(QStringLiteral("Java File"));
    // What an entry holds stays where it is while others are asked for.
    const QList<THighlighterAttribute>& first = m_catalogue.Entry(pascal).Attributes;
    // Pascal is asked for on its first read, once, although it is read twice.
    EXPECT_EQ(m_catalogue.Entry(pascal).Attributes, QList<THighlighterAttribute>{comment});
    // An edit asks first, so the edited colour is not undone by a later read.
    THighlighterAttribute edited = comment;
    edited.Foreground = clRed;
    EXPECT_TRUE(m_catalogue.SetAttribute(perl, edited));
    EXPECT_EQ(m_catalogue.Entry(perl).Attributes[0].Foreground, clRed);
    // Replaced attributes (stored colours read in bulk) and registered ones are not asked for.
    m_catalogue.ReplaceAttributes(sql, {edited});
    EXPECT_EQ(m_catalogue.Entry(sql).Attributes[0].Foreground, clRed);
    EXPECT_EQ(m_catalogue.Entry(java).Attributes, QList<THighlighterAttribute>{comment});
    // Only the two entries that had no attributes of their own and were read or edited were asked
    // for.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Pascal File"), QStringLiteral("Perl File")}));
    EXPECT_EQ(first, QList<THighlighterAttribute>{comment});
}

TEST_F(HighlightersTest, WebVersionsReachTheHighlightersThatHonourThem)
{
    // Each version setting reaches a fixed set of web highlighters, which the handler records in
    // the order told.
    TWebVersionHolder holder;
    QList<TWebHighlighter> told;
    holder.SetChangedHandler([&](TWebHighlighter h) { told.append(h); });

    // The HTML version reaches HTML, CSS and PHP but not WML, whose first field keeps 6 below.
    holder.SetVersion(TGeneralOptions::wvHTML, 4);
    EXPECT_EQ(told, QList<TWebHighlighter>({whHTML, whCSS, whPHP}));
    holder.SetVersion(TGeneralOptions::wvCSS, 0);
    holder.SetVersion(TGeneralOptions::wvWML, 0);
    told.clear();
    // The PHP version reaches all four highlighters.
    holder.SetVersion(TGeneralOptions::wvPHP, 0);
    EXPECT_EQ(told, QList<TWebHighlighter>({whHTML, whCSS, whPHP, whWML}));
    EXPECT_EQ(holder.Versions(whHTML), (TWebVersions{4, 0, 0, 2}));
    EXPECT_EQ(holder.Versions(whCSS), (TWebVersions{4, 0, 0, 2}));
    EXPECT_EQ(holder.Versions(whPHP), (TWebVersions{4, 0, 0, 2}));
    EXPECT_EQ(holder.Versions(whWML), (TWebVersions{6, 2, 0, 0}));

    told.clear();
    // 7 for HTML and -1 for WML are rejected: nothing is told and the HTML value stays 4.
    holder.SetVersion(TGeneralOptions::wvHTML, 7);
    holder.SetVersion(TGeneralOptions::wvWML, -1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(holder.Versions(whHTML).Html, 4);

    // Looked up by scheme name; XML Document belongs to the web family for matching pairs but has
    // no web highlighter.
    EXPECT_EQ(WebHighlighterOfScheme(QStringLiteral("HTML Document")), whHTML);
    EXPECT_EQ(WebHighlighterOfScheme(QStringLiteral("Cascading Stylesheet")), whCSS);
    EXPECT_EQ(WebHighlighterOfScheme(QStringLiteral("PHP File")), whPHP);
    EXPECT_EQ(WebHighlighterOfScheme(QStringLiteral("WML Document")), whWML);
    EXPECT_EQ(WebHighlighterOfScheme(QStringLiteral("XML Document")), std::nullopt);
}

TEST_F(HighlightersTest, GeneralGroupPassesVersionsToTheProcessCatalogue)
{
    // The setters forward to the process-wide catalogue. Its holder is taken once as a reference
    // and read again after Load.
    TGeneralOptions& general = GetApplicationOptions().General();
    general.SetIdxValidatorHTML(5);
    general.SetIdxValidatorWML(1);
    const TWebVersionHolder& versions = GetHighlighters().WebVersions();
    EXPECT_EQ(versions.Versions(whPHP).Html, 5);
    EXPECT_EQ(versions.Versions(whWML).Wml, 1);

    // Load passes the stored versions, or the defaults it resets to.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteInteger(QStringLiteral("IdxValidatorPHP"), 0);
        registry.CloseKey();
    }
    // Load also replaces the 5 set above, since Html reads 6 afterwards.
    general.Load();
    EXPECT_EQ(versions.Versions(whHTML), (TWebVersions{6, 2, 0, 2}));
    EXPECT_EQ(versions.Versions(whWML), (TWebVersions{6, 2, 0, 2}));
}
} // namespace

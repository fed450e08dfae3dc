// Load and Save of the option groups against the settings store.

#include "base/uConfig.h"
#include "documents/CharsetTestSupport.h"
#include "options/uApplicationOptions.h"
#include "support/TestSupport.h"

#include <functional>

namespace
{
using TValue = std::variant<bool, qint32, QString, double, TFontSpec>;

// Renders a stored value for failure messages: strings in double quotes, fonts in their stored
// text form, and bools and numbers through std::to_string, so a bool prints as 0 or 1.
std::string Show(const TValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return '"' + v.toStdString() + '"';
            else if constexpr (std::is_same_v<T, TFontSpec>)
                return FontToString(v).toStdString();
            else
                return std::to_string(v);
        },
        value);
}

// One stored value: where it lives, its default on an empty store, another value to store, and
// how to reach it in the container.
struct TValueRow {
    QString Key; // below the settings root; empty for the root itself
    // The value name inside the key, matched exactly as spelled, for example "HiglightBracket" and
    // "RightEghte".
    QString Name;
    // What Get must return after loading an empty store.
    TValue Default;
    // A value unlike Default, used for the save round trip and as the in-memory value that refused
    // reads must keep.
    TValue Other;
    std::function<TValue(TApplicationOptions&)> Get;
    // Unwraps with std::get, which throws std::bad_variant_access if the value holds an
    // alternative other than the row's type.
    std::function<void(TApplicationOptions&, const TValue&)> Set;
};

// Builds one row; wrapping def and other in type picks the variant alternative, so
// qint32(clWindow) is held as qint32 whatever type the colour constant has, and the setter name is
// pasted as Set plus the property, for example SetTabStop.
#define ROW(key, name, group, prop, type, def, other)                                              \
    TValueRow                                                                                      \
    {                                                                                              \
        QStringLiteral(key), QStringLiteral(name), TValue(type(def)), TValue(type(other)),         \
            [](TApplicationOptions& o) { return TValue(type(o.group().prop())); },                 \
            [](TApplicationOptions& o, const TValue& v) {                                          \
                o.group().Set##prop(std::get<type>(v));                                            \
            }                                                                                      \
    }

// Builds a font spec with the name, size, first boolean and colour from the arguments, the other
// three booleans false and the last field 1.
TFontSpec Font(const char* name, int size, bool bold, TColor color)
{
    return {QString::fromLatin1(name), size, bold, false, false, false, color, 1};
}

// Differs from every default font in each field, so a round trip that dropped any one field fails.
const TFontSpec cOtherFont{
    QStringLiteral("DejaVu Sans Mono"), 12, true, true, false, true, RGBColor(16, 32, 48), 204};

// Lists every stored value in the order the tests set them; the order matters where one setter
// changes other values, as with the print unit.
std::vector<TValueRow> AllValues()
{
    std::vector<TValueRow> rows = {
        ROW("", "location", General, ProgramFolder, QString, DefaultInstallFolder(),
            "/opt/tessary/"),
        ROW("", "Lang", General, Lang, QString, "", "/opt/tessary/language/german.lng"),
        ROW("", "SchemeShortCuts", General, SchemeShortCuts, QString, "", "Emacs"),
        ROW("", "Theme", General, Theme, QString, "", "Office"),
        ROW("", "ESC", General, Esc, bool, true, false),
        ROW("", "Glue", General, Glue, bool, false, true),
        ROW("", "AutoBak", General, AutoBak, bool, false, true),
        ROW("", "AutoCharset", General, AutoCharset, bool, true, false),
        ROW("", "OpenLastFile", General, OpenLastFile, bool, false, true),
        ROW("", "SavePos", General, SavePos, bool, true, false),
        ROW("", "OnlyOne", General, OnlyOne, bool, true, false),
        ROW("", "ToTray", General, ToTray, bool, false, true),
        ROW("", "TabCloseButton", General, TabCloseButton, bool, true, false),
        ROW("", "UseDefaultFolder", General, UseDefaultFolder, bool, false, true),
        ROW("", "DefaultFolder", General, DefaultFolder, QString, "", "/home/u/src"),
        ROW("", "WebValidator", General, WebValidator, bool, true, false),
        ROW("", "UTF8BOM", General, UTF8BOM, bool, false, true),
        ROW("", "Snapshots", General, Snapshots, bool, true, false),
        ROW("", "SnapshotDelay", General, SnapshotDelay, qint32, 2000, 5000),
        ROW("", "IdxValidatorCSS", General, IdxValidatorCSS, qint32, 2, 0),
        ROW("", "IdxValidatorPHP", General, IdxValidatorPHP, qint32, 1, 0),
        ROW("", "IdxValidatorHTML", General, IdxValidatorHTML, qint32, 6, 5),
        ROW("", "IdxValidatorWML", General, IdxValidatorWML, qint32, 2, 0),

        ROW("Editor\\", "CodeFolding", Editor, CodeFolding, bool, false, true),
        ROW("Editor\\", "FoldingEllipse", Editor, FoldingEllipse, bool, false, true),
        ROW("Editor\\", "SmartTabs", Editor, SmartTabs, bool, false, true),
        ROW("Editor\\", "WordWrap", Editor, WordWrap, bool, false, true),
        ROW("Editor\\", "TabsToSpaces", Editor, TabsToSpaces, bool, false, true),
        ROW("Editor\\", "HiglightBracket", Editor, HighlightBracket, bool, true, false),
        ROW("Editor\\", "ShowSpecialChars", Editor, ShowSpecialChars, bool, false, true),
        ROW("Editor\\", "AutoBrackets", Editor, AutoBrackets, bool, false, true),
        ROW("Editor\\", "GroupUndo", Editor, GroupUndo, bool, true, false),
        ROW("Editor\\", "Font", Editor, Font, TFontSpec,
            Font("Courier New", 10, false, clWindowText), cOtherFont),
        ROW("Editor\\", "Background", Editor, Background, qint32, clWindow, RGBColor(1, 2, 3)),
        ROW("Editor\\", "ActiveLine", Editor, ActiveLine, qint32, clAutomatic, clNone),
        ROW("Editor\\", "CaretStyle", Editor, CaretStyle, qint32, 0, 3),
        ROW("Editor\\", "TabStop", Editor, TabStop, qint32, 8, 3),
        ROW("Editor\\", "AutoDown", Editor, AutoDown, bool, false, true),
        ROW("Editor\\", "KeepCaretX", Editor, KeepCaretX, bool, false, true),
        ROW("Editor\\", "RightMouseMovesCursor", Editor, RightMouseMovesCursor, bool, true, false),
        ROW("Editor\\", "ShowScrollHint", Editor, ShowScrollHint, bool, true, false),
        ROW("Editor\\", "ScrollPastEOL", Editor, ScrollPastEOL, bool, true, false),
        ROW("Editor\\", "ScrollPastEOF", Editor, ScrollPastEOF, bool, false, true),
        ROW("Editor\\", "ScrollHalfPage", Editor, ScrollHalfPage, bool, false, true),
        ROW("Editor\\", "ScrollHintFollowsMouse", Editor, ScrollHintFollowsMouse, bool, false,
            true),
        ROW("Editor\\", "DisableScrollArrows", Editor, DisableScrollArrows, bool, false, true),
        ROW("Editor\\", "ScrollOneLess", Editor, ScrollOneLess, bool, false, true),
        ROW("Editor\\", "TrimTrailingSpaces", Editor, TrimTrailingSpaces, bool, false, true),
        ROW("Editor\\", "AutoIndent", Editor, AutoIndent, bool, false, true),
        ROW("Editor\\", "EnhanceHomeKey", Editor, EnhanceHomeKey, bool, true, false),
        ROW("Editor\\", "SmartTabDelete", Editor, SmartTabDelete, bool, true, false),
        ROW("Editor\\", "TabIndent", Editor, TabIndent, bool, true, false),
        ROW("Editor\\", "SelectColor", Editor, SelectColor, qint32, clHighlightText, clRed),
        ROW("Editor\\", "SelectBackground", Editor, SelectBackground, qint32, clHighlight, clNavy),
        ROW("Editor\\", "RightEghteColor", Editor, RightEdgeColor, qint32, clBtnFace, clGreen),
        ROW("Editor\\", "RightEghte", Editor, RightEdge, qint32, 80, 120),
        ROW("Editor\\", "ShowRuler", Editor, ShowRuler, bool, false, true),
        ROW("Editor\\", "IndentGuides", Editor, IndentGuides, bool, false, true),

        ROW("Gutter\\", "Show", Gutter, Show, bool, true, false),
        ROW("Gutter\\", "ZeroStart", Gutter, ZeroStart, bool, false, true),
        ROW("Gutter\\", "LeadingZeros", Gutter, LeadingZeros, bool, false, true),
        ROW("Gutter\\", "ShowNumbers", Gutter, ShowNumbers, bool, true, false),
        ROW("Gutter\\", "ShowIcon", Gutter, ShowIcon, bool, false, true),
        ROW("Gutter\\", "Font", Gutter, Font, TFontSpec, Font("Tahoma", 7, false, clBtnShadow),
            cOtherFont),
        ROW("Gutter\\", "Background", Gutter, Background, qint32, clAutomatic, clSilver),
        ROW("Gutter\\", "BorderStyle", Gutter, BorderStyle, qint32, 0, 2),

        ROW("Console\\", "AutoShow", Console, AutoShow, bool, false, true),
        ROW("Console\\", "Font", Console, Font, TFontSpec, Font("Tahoma", 8, true, clSilver),
            cOtherFont),
        ROW("Console\\", "Background", Console, Background, qint32, clBlack, clWindow),

        ROW("Print\\", "Colors", Print, Colors, bool, false, true),
        ROW("Print\\", "LineNumbers", Print, LineNumbers, bool, false, true),
        ROW("Print\\", "LineNumbersInMargin", Print, LineNumbersInMargin, bool, false, true),
        ROW("Print\\", "Highlight", Print, Highlight, bool, true, false),
        ROW("Print\\", "Wrap", Print, Wrap, bool, true, false),
        // Before the margins: setting the unit converts them.
        ROW("Print\\", "UnitSystem", Print, UnitSystem, qint32, 0, 2),
        ROW("Print\\", "Left", Print, Left, double, 25, 1.1),
        ROW("Print\\", "Right", Print, Right, double, 15, 0.7),
        ROW("Print\\", "Top", Print, Top, double, 25, 1.0 / 3.0),
        ROW("Print\\", "Bottom", Print, Bottom, double, 25, 0.9),
        ROW("Print\\", "Header", Print, Header, double, 15, 0.6),
        ROW("Print\\", "Footer", Print, Footer, double, 15, 0.55),
        ROW("Print\\", "LeftHFTextIndent", Print, LeftHFTextIndent, double, 2, 0.1),
        ROW("Print\\", "RightHFTextIndent", Print, RightHFTextIndent, double, 2, 0.2),
        ROW("Print\\", "HFInternalMargin", Print, HFInternalMargin, double, 0.5, 0.05),
        ROW("Print\\", "Gutter", Print, Gutter, double, 0, 0.25),
        ROW("Print\\", "MirrorMargins", Print, MirrorMargins, bool, false, true),
        ROW("Print\\", "HeaderLine", Print, HeaderLine, bool, true, false),
        ROW("Print\\", "HeaderBox", Print, HeaderBox, bool, false, true),
        ROW("Print\\", "HeaderShaded", Print, HeaderShaded, bool, false, true),
        ROW("Print\\", "HeaderMirrorPosition", Print, HeaderMirrorPosition, bool, false, true),
        ROW("Print\\", "HeaderLineColor", Print, HeaderLineColor, qint32, clBlack, clMaroon),
        ROW("Print\\", "HeaderShadedColor", Print, HeaderShadedColor, qint32, clSilver, clLime),
        ROW("Print\\", "HeaderLeft", Print, HeaderLeft, QString, "", "{\\rtf1 $title}"),
        ROW("Print\\", "HeaderCenter", Print, HeaderCenter, QString, "", "centre"),
        ROW("Print\\", "HeaderRight", Print, HeaderRight, QString, "", "right"),
        ROW("Print\\", "FooterLine", Print, FooterLine, bool, true, false),
        ROW("Print\\", "FooterBox", Print, FooterBox, bool, false, true),
        ROW("Print\\", "FooterShaded", Print, FooterShaded, bool, false, true),
        ROW("Print\\", "FooterMirrorPosition", Print, FooterMirrorPosition, bool, false, true),
        ROW("Print\\", "FooterLineColor", Print, FooterLineColor, qint32, clBlack, clBlue),
        ROW("Print\\", "FooterShadedColor", Print, FooterShadedColor, qint32, clSilver, clGray),
        ROW("Print\\", "FooterLeft", Print, FooterLeft, QString, "", "page $page"),
        ROW("Print\\", "FooterCenter", Print, FooterCenter, QString, "", "c"),
        ROW("Print\\", "FooterRight", Print, FooterRight, QString, "", "r"),
    };
    // Twelve script slots, 0 to 11, each stored under its index as the value name and empty by
    // default.
    for (int i = 0; i < 12; ++i) {
        rows.push_back({QStringLiteral("Scripts\\"), QString::number(i), TValue(QString()),
                        TValue(QStringLiteral("script%1.js").arg(i)),
                        [i](TApplicationOptions& o) { return TValue(o.Scripts().Slot(i)); },
                        [i](TApplicationOptions& o, const TValue& v) {
                            o.Scripts().SetSlot(i, std::get<QString>(v));
                        }});
    }
    return rows;
}
#undef ROW

// Loads the groups one after another, in the same order SaveAll saves them.
void LoadAll(TApplicationOptions& o)
{
    o.General().Load();
    o.Editor().Load();
    o.Gutter().Load();
    o.Console().Load();
    o.Print().Load();
    o.Scripts().Load();
}

void SaveAll(TApplicationOptions& o)
{
    o.General().Save();
    o.Editor().Save();
    o.Gutter().Save();
    o.Console().Save();
    o.Print().Save();
    o.Scripts().Save();
}

class OptionGroupsTest : public TIsolatedTest
{
protected:
    // The defaults of the table below are those of a system whose locale is not UTF-8.
    TLocaleCodeset m_codeset{false};

    // A fresh container, as at the next start of the program.
    static TApplicationOptions& Restart()
    {
        // Dropping the container and fetching again gives one built from scratch, as at a new
        // start of the program.
        ResetApplicationOptions();
        return GetApplicationOptions();
    }
    // Opens or creates the key below the settings root and runs the writer on it; a failed open
    // returns from this helper only.
    static void WriteRaw(const QString& key, const std::function<void(TRegistry&)>& write)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot() + key, true));
        write(reg);
        reg.CloseKey();
    }
};

// Loading from a store with no keys at all must give every table default and write nothing back.
TEST_F(OptionGroupsTest, EmptyStoreGivesEveryDefault)
{
    TApplicationOptions& o = GetApplicationOptions();
    LoadAll(o);
    for (const TValueRow& row : AllValues())
        EXPECT_EQ(row.Get(o), row.Default)
            << row.Key.toStdString() << row.Name.toStdString() << " is " << Show(row.Get(o));
    // The classes tree is empty here: no version-control client is found.
    EXPECT_FALSE(o.General().SvnInstalled());
    EXPECT_TRUE(o.General().SvnProgram().isEmpty());
    // The user data folder is derived from the config folder rather than read from the store.
    EXPECT_EQ(o.General().UserDataFolder(), ConfigFolder() + QStringLiteral("/bht/"));
    // Nothing was written by loading.
    EXPECT_FALSE(TRegistry().KeyExists(SettingsRoot()));
}

// On a UTF-8 system a new user's UTF-8 files get no byte order mark; a stored choice is kept.
TEST_F(OptionGroupsTest, UTF8WithoutBomIsTheDefaultOnAUTF8System)
{
    // Overrides the fixture's non-UTF-8 locale for this test only; Ok() stops the test where the
    // switch fails.
    TLocaleCodeset utf8(true);
    ASSERT_TRUE(utf8.Ok());
    // Checked before any Load, so the UTF-8 default is set when the container is created: true
    // here, against the table's false.
    EXPECT_TRUE(Restart().General().UTF8BOM());
    Restart().General().Load();
    EXPECT_TRUE(GetApplicationOptions().General().UTF8BOM()) << "nothing stored";
    // An empty key writes at the settings root, where UTF8BOM lives.
    WriteRaw(QString(), [](TRegistry& reg) { reg.WriteBool(QStringLiteral("UTF8BOM"), false); });
    Restart().General().Load();
    EXPECT_FALSE(GetApplicationOptions().General().UTF8BOM()) << "the stored choice: with BOM";
}

// Sets every row to its Other value, saves, loads into a fresh container, then checks each value
// and the data type it was stored with.
TEST_F(OptionGroupsTest, SaveThenLoadRoundTripsEveryValueWithItsStoredType)
{
    const std::vector<TValueRow> rows = AllValues();
    TApplicationOptions& first = GetApplicationOptions();
    for (const TValueRow& row : rows)
        row.Set(first, row.Other);
    SaveAll(first);

    TApplicationOptions& second = Restart();
    LoadAll(second);
    for (const TValueRow& row : rows)
        EXPECT_EQ(row.Get(second), row.Other)
            << row.Key.toStdString() << row.Name.toStdString() << " is " << Show(row.Get(second));

    TRegistry reg;
    for (const TValueRow& row : rows) {
        const std::string what = row.Key.toStdString() + row.Name.toStdString();
        ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot() + row.Key)) << what;
        ASSERT_TRUE(reg.ValueExists(row.Name)) << what;
        const TRegDataType type = reg.GetDataType(row.Name);
        // Bools and integers are stored as integers, doubles as 8 bytes of binary data, strings
        // and fonts as strings.
        if (std::holds_alternative<bool>(row.Other) || std::holds_alternative<qint32>(row.Other))
            EXPECT_EQ(type, TRegDataType::rdInteger) << what;
        else if (std::holds_alternative<double>(row.Other))
            EXPECT_EQ(reg.ReadBinaryData(row.Name).size(), 8) << what;
        else
            EXPECT_EQ(type, TRegDataType::rdString) << what;
        reg.CloseKey();
    }
    reg.OpenKeyReadOnly(SettingsRoot() + QStringLiteral("Editor\\"));
    // The font text is name, size, the four booleans as digits, the colour as one integer and the
    // last field; the colour RGB(16,32,48) gives 16 + 32*256 + 48*65536 = 3153936.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Font")),
              QStringLiteral("DejaVu Sans Mono,12,1101,3153936,204"));
}

// Each row gets a stored value of the wrong type while memory holds its Other value; Load must
// refuse the read and keep memory, apart from the cases named below; then out-of-range integers
// are refused the same way.
TEST_F(OptionGroupsTest, WrongTypeOrOutOfRangeKeepsTheInMemoryValue)
{
    const std::vector<TValueRow> rows = AllValues();
    TApplicationOptions& o = GetApplicationOptions();
    for (const TValueRow& row : rows) {
        WriteRaw(row.Key, [&](TRegistry& reg) {
            // String and font rows get an integer and every other row the string "1", so no row
            // finds its own type.
            if (std::holds_alternative<QString>(row.Other) ||
                std::holds_alternative<TFontSpec>(row.Other))
                reg.WriteInteger(row.Name, 1);
            else
                reg.WriteString(row.Name, QStringLiteral("1"));
        });
        row.Set(o, row.Other);
    }
    LoadAll(o);
    for (const TValueRow& row : rows) {
        // ActiveLine and the gutter background fall back to clAutomatic, not the current value;
        // the version indices were reset by Load before the read.
        const bool automatic =
            row.Name == QStringLiteral("ActiveLine") ||
            (row.Key == QStringLiteral("Gutter\\") && row.Name == QStringLiteral("Background"));
        const bool reset = row.Name.startsWith(QStringLiteral("IdxValidator"));
        // The validator indices expect their defaults, the two colours clAutomatic, and every
        // other row its Other value.
        const TValue expected = automatic ? TValue(clAutomatic) : reset ? row.Default : row.Other;
        EXPECT_EQ(row.Get(o), expected)
            << row.Key.toStdString() << row.Name.toStdString() << " is " << Show(row.Get(o));
    }

    struct TRangeCase {
        const char* Key;
        const char* Name;
        qint32 Stored;
    };
    // Each stored number lies outside what Load accepts for that value, so the values left by the
    // first Load stay: 3, 3, 120, 2 and 2 for the first five.
    const TRangeCase outOfRange[] = {
        {"Editor\\", "CaretStyle", 4},  {"Editor\\", "TabStop", 0},
        {"Editor\\", "RightEghte", -1}, {"Gutter\\", "BorderStyle", 3},
        {"Print\\", "UnitSystem", 4},   {"", "IdxValidatorHTML", 7},
        {"", "IdxValidatorCSS", -1},
    };
    for (const TRangeCase& c : outOfRange)
        WriteRaw(QString::fromLatin1(c.Key),
                 [&](TRegistry& reg) { reg.WriteInteger(QString::fromLatin1(c.Name), c.Stored); });
    LoadAll(o);
    EXPECT_EQ(o.Editor().CaretStyle(), 3);
    EXPECT_EQ(o.Editor().TabStop(), 3);
    EXPECT_EQ(o.Editor().RightEdge(), 120);
    EXPECT_EQ(o.Gutter().BorderStyle(), 2);
    EXPECT_EQ(o.Print().UnitSystem(), 2);
    EXPECT_EQ(o.General().IdxValidatorHTML(), 6) << "reset at Load, then the stored 7 refused";
    // CSS likewise: Load resets it to 2, then refuses the stored -1.
    EXPECT_EQ(o.General().IdxValidatorCSS(), 2);
}

// A stored ActiveLine of -9999 is read like a missing value, and both give clAutomatic; only a
// missing key leaves the in-memory value alone.
TEST_F(OptionGroupsTest, StoredAutomaticActiveLineIsLikeAMissingOne)
{
    TEditorOptions& editor = GetApplicationOptions().Editor();
    editor.SetActiveLine(clRed);
    editor.Load(); // no key at all: unchanged
    EXPECT_EQ(editor.ActiveLine(), clRed);

    // The first round stores -9999; the second deletes the value while the key stays, unlike the
    // missing key above.
    for (const bool stored : {true, false}) {
        WriteRaw(QStringLiteral("Editor\\"), [&](TRegistry& reg) {
            if (stored)
                reg.WriteInteger(QStringLiteral("ActiveLine"), -9999);
            else
                reg.DeleteValue(QStringLiteral("ActiveLine"));
            // TabStop proves the key is read in both rounds.
            reg.WriteInteger(QStringLiteral("TabStop"), 5);
        });
        editor.SetActiveLine(clRed);
        editor.Load();
        EXPECT_EQ(editor.ActiveLine(), clAutomatic) << (stored ? "stored -9999" : "missing");
        EXPECT_EQ(editor.TabStop(), 5);
    }
}

// An empty location falls back to the default install folder; any other stored path gets a '/'
// appended unless it already ends with one.
TEST_F(OptionGroupsTest, LocationGetsATrailingSlashOrTheDefaultFolder)
{
    struct TCase {
        const char* Stored;
        QString Expected;
    };
    const TCase cases[] = {
        {"", DefaultInstallFolder()},
        {"/opt/tessary", QStringLiteral("/opt/tessary/")},
        {"/opt/tessary/", QStringLiteral("/opt/tessary/")},
    };
    for (const TCase& c : cases) {
        WriteRaw(QString(), [&](TRegistry& reg) {
            reg.WriteString(QStringLiteral("location"), QString::fromLatin1(c.Stored));
        });
        // A fresh container for each case, so nothing carries over from the previous stored path.
        TGeneralOptions& general = Restart().General();
        general.Load();
        EXPECT_EQ(general.ProgramFolder(), c.Expected) << c.Stored;
    }
    EXPECT_FALSE(DefaultInstallFolder().isEmpty());
    EXPECT_TRUE(DefaultInstallFolder().endsWith(QLatin1Char('/')));
}

// Loading an empty store derives the install folder, but saving writes an empty string for
// location instead of the derived path.
TEST_F(OptionGroupsTest, SavingDoesNotPinTheDerivedInstallFolder)
{
    TGeneralOptions& general = GetApplicationOptions().General();
    general.Load();
    general.Save();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot()));
    EXPECT_EQ(reg.ReadString(QStringLiteral("location")), QString());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("location")), TRegDataType::rdString);
}

// Any nonzero integer reads as true, including 2 and a negative value.
TEST_F(OptionGroupsTest, BooleanStoredAsTwoReadsTrue)
{
    WriteRaw(QString(), [](TRegistry& reg) { reg.WriteInteger(QStringLiteral("Glue"), 2); });
    WriteRaw(QStringLiteral("Gutter\\"),
             [](TRegistry& reg) { reg.WriteInteger(QStringLiteral("ZeroStart"), -7); });
    TApplicationOptions& o = GetApplicationOptions();
    o.General().Load();
    o.Gutter().Load();
    EXPECT_TRUE(o.General().Glue());
    EXPECT_TRUE(o.Gutter().ZeroStart());
}

// Load resets the four validator indices to their defaults before reading and reports each through
// the callback, in the order CSS, HTML, PHP, WML.
TEST_F(OptionGroupsTest, WebVersionIndicesResetAtEveryLoad)
{
    TGeneralOptions& general = GetApplicationOptions().General();
    QList<QPair<int, int>> told;
    // Records which index changed and its new value, one pair per report.
    general.SetOnWebVersionChanged([&](TGeneralOptions::TWebVersion which, int index) {
        told.append({which, index});
    });
    general.SetIdxValidatorCSS(0);
    general.SetIdxValidatorHTML(4);
    general.SetIdxValidatorPHP(0);
    general.SetIdxValidatorWML(0);
    EXPECT_EQ(told.size(), 4) << "each setter passes its index on";
    told.clear();

    general.Load(); // no root key at all
    EXPECT_EQ(general.IdxValidatorCSS(), 2);
    EXPECT_EQ(general.IdxValidatorHTML(), 6);
    EXPECT_EQ(general.IdxValidatorPHP(), 1);
    EXPECT_EQ(general.IdxValidatorWML(), 2);
    EXPECT_EQ(told, (QList<QPair<int, int>>{{TGeneralOptions::wvCSS, 2},
                                            {TGeneralOptions::wvHTML, 6},
                                            {TGeneralOptions::wvPHP, 1},
                                            {TGeneralOptions::wvWML, 2}}));

    // ESC is written only so the root key holds values besides the index.
    WriteRaw(QString(), [](TRegistry& reg) {
        reg.WriteInteger(QStringLiteral("IdxValidatorHTML"), 3);
        reg.WriteBool(QStringLiteral("ESC"), false);
    });
    general.SetIdxValidatorCSS(0);
    // With the key present, the unstored CSS index is still reset to 2, while HTML takes the
    // stored 3.
    general.Load(); // the key exists, CSS is not stored
    EXPECT_EQ(general.IdxValidatorCSS(), 2);
    EXPECT_EQ(general.IdxValidatorHTML(), 3);
}

// The stored unit applies to margins read from the store and converts the defaults: Left's 25 mm
// becomes 2.5 cm, and HFInternalMargin's 0.5 becomes 0.05.
TEST_F(OptionGroupsTest, PrintMarginsFollowTheStoredUnit)
{
    WriteRaw(QStringLiteral("Print\\"), [](TRegistry& reg) {
        reg.WriteInteger(QStringLiteral("UnitSystem"), TPrintOptions::usCM);
        reg.WriteFloat(QStringLiteral("Top"), 3.0);
    });
    TPrintOptions& print = GetApplicationOptions().Print();
    print.Load();
    EXPECT_EQ(print.UnitSystem(), TPrintOptions::usCM);
    EXPECT_DOUBLE_EQ(print.Left(), 2.5) << "25 mm in the stored unit";
    EXPECT_DOUBLE_EQ(print.HFInternalMargin(), 0.05);
    // The stored Top is already in centimetres and is taken as it is.
    EXPECT_EQ(print.Top(), 3.0);

    // Changing the unit converts the margins: 3 cm is 30 mm, which is 30 / 25.4 inches.
    print.SetUnitSystem(TPrintOptions::usInch);
    EXPECT_DOUBLE_EQ(print.Top(), 30.0 / 25.4);
    // The unknown unit 17 is refused, and the inch setting stays.
    print.SetUnitSystem(17);
    EXPECT_EQ(print.UnitSystem(), TPrintOptions::usInch);
}

// SetSlot ignores slots outside 0 to 11, which read as empty; IndexOf compares whole names without
// regard to case and returns the lowest matching slot, or -1.
TEST_F(OptionGroupsTest, ScriptSlotLookupIgnoresCaseAndTakesTheFirst)
{
    TScriptsOptions& scripts = GetApplicationOptions().Scripts();
    scripts.SetSlot(3, QStringLiteral("Build.JS"));
    scripts.SetSlot(5, QStringLiteral("build.js"));
    scripts.SetSlot(11, QStringLiteral("last.vbs"));
    scripts.SetSlot(12, QStringLiteral("beyond.js"));
    scripts.SetSlot(-1, QStringLiteral("before.js"));

    struct TCase {
        const char* Text;
        int Expected;
    };
    const TCase cases[] = {
        {"BUILD.js", 3}, {"build.js", 3},   {"LAST.VBS", 11},
        {"none.js", -1}, {"beyond.js", -1}, {"build", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(scripts.IndexOf(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
    EXPECT_EQ(scripts.Slot(12), QString());
    EXPECT_EQ(scripts.Slot(-1), QString());
}

// GetApplicationOptions returns the same container until it is reset; a new one starts from the
// defaults and reads the store only on Load.
TEST_F(OptionGroupsTest, OneContainerUntilReset)
{
    TApplicationOptions& first = GetApplicationOptions();
    EXPECT_EQ(&GetApplicationOptions(), &first);
    first.Editor().SetTabStop(3);
    WriteRaw(QStringLiteral("Editor\\"),
             [](TRegistry& reg) { reg.WriteInteger(QStringLiteral("TabStop"), 5); });
    TApplicationOptions& second = Restart();
    // The stored 5 has not been read yet, and the 3 set on the old container is gone.
    EXPECT_EQ(second.Editor().TabStop(), 8) << "creating the container reads nothing";
    second.Editor().Load();
    EXPECT_EQ(second.Editor().TabStop(), 5);
}
} // namespace

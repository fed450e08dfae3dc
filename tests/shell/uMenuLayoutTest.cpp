// The menu and toolbar tables as data: what is kept of a list when only some of its commands and
// run-time menus exist, the captions, the stored form of the window layout and the reset of the
// old toolbar layouts.

#include "shell/uMenuLayout.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

namespace
{
// Separators and the window list need no name, so name defaults to null.
TMenuItem Item(TMenuItemKind kind, const char* name = nullptr)
{
    TMenuItem item;
    item.Kind = kind;
    item.Name = name;
    return item;
}
TMenuItem A(const char* name)
{
    return Item(TMenuItemKind::mkAction, name);
}
const TMenuItem cSep = Item(TMenuItemKind::mkSeparator);
// items refers to the caller's array, which must outlive the item. carrier names the command the
// submenu stands for.
TMenuItem Sub(const char* name, std::span<const TMenuItem> items, const char* carrier = nullptr)
{
    TMenuItem item = Item(TMenuItemKind::mkSubmenu, name);
    item.Items = items;
    item.Carrier = carrier;
    return item;
}
// An empty submenu flagged as filled at run time; the tests show it stays while its name exists,
// even with no items.
TMenuItem RunTime(const char* name, const char* carrier = nullptr)
{
    TMenuItem item = Sub(name, {}, carrier);
    item.RunTime = true;
    return item;
}

// "a | sub{b c} menu@carrier{} <windows>"
QString Describe(const QList<TMenuEntry>& entries)
{
    QStringList parts;
    for (const TMenuEntry& entry : entries) {
        // Actions have no case of their own and print just their name through the default branch.
        switch (entry.Kind) {
        case TMenuItemKind::mkSeparator:
            parts.append(QStringLiteral("|"));
            break;
        case TMenuItemKind::mkSubmenu:
            parts.append(entry.Name +
                         (entry.Carrier.isEmpty() ? QString() : QLatin1Char('@') + entry.Carrier) +
                         QLatin1Char('{') + Describe(entry.Items) + QLatin1Char('}'));
            break;
        case TMenuItemKind::mkWindowList:
            parts.append(QStringLiteral("<windows>"));
            break;
        case TMenuItemKind::mkRelatedFiles:
            parts.append(QStringLiteral("<related>"));
            break;
        default:
            parts.append(entry.Name);
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Builds a TItemExists predicate that ignores the kind and accepts only the given names. The set
// is captured by value, so the predicate outlives the list.
TItemExists Existing(const QStringList& names)
{
    const QSet<QString> set(names.begin(), names.end());
    return [set](TMenuItemKind, const QString& name) { return set.contains(name); };
}
} // namespace

TEST(MenuLayoutTest, OnlyExistingItemsStayAndSeparatorsNeverLeadEndOrDouble)
{
    // The list opens with a separator, has a run of two separators and a missing command between
    // separators, and holds a submenu "e" whose items all go missing.
    const TMenuItem inner[] = {A("x"), cSep, A("y")};
    const TMenuItem empty[] = {A("gone"), cSep, A("gone2")};
    const TMenuItem list[] = {cSep,   A("a"),          cSep, A("gone"),       cSep, cSep,
                              A("b"), Sub("s", inner), cSep, Sub("e", empty), cSep, A("gone3")};
    const struct {
        const char* Shows;
        QStringList Existing;
        const char* Expected;
    } rows[] = {
        {"everything there", {"a", "b", "x", "y"}, "a | b s{x | y}"},
        {"a missing command takes no separator with it", {"a", "b"}, "a | b"},
        {"nothing before the first item", {"b"}, "b"},
        {"a submenu keeps what it has, without a stray separator", {"y"}, "s{y}"},
        {"nothing at all", {}, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Describe(ResolveMenu(list, Existing(row.Existing))),
                  QString::fromLatin1(row.Expected))
            << row.Shows;
}

TEST(MenuLayoutTest, SubmenusStandForTheirCarrierOrAreLeftOut)
{
    const TMenuItem folds[] = {A("collapse"), A("expand")};
    // Shows each way a submenu can resolve: carried ("fold" with "carrier"), run-time with a
    // carrier ("recent"), run-time alone ("schemes"), and the window list.
    const TMenuItem list[] = {Sub("fold", folds, "carrier"),
                              cSep,
                              RunTime("recent", "reopen"),
                              cSep,
                              RunTime("schemes"),
                              cSep,
                              Item(TMenuItemKind::mkWindowList)};
    const struct {
        const char* Shows;
        QStringList Existing;
        const char* Expected;
    } rows[] = {
        {"carried submenus and run-time menus, even while empty",
         {"collapse", "carrier", "recent", "reopen", "schemes"},
         "fold@carrier{collapse} | recent@reopen{} | schemes{} | <windows>"},
        {"a carrier without its items is a plain command",
         {"carrier", "reopen"},
         "carrier | reopen | <windows>"},
        {"items without their carrier still make a submenu",
         {"expand", "recent"},
         "fold{expand} | recent{} | <windows>"},
        {"the window list stays: it is filled when the menu opens", {}, "<windows>"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Describe(ResolveMenu(list, Existing(row.Existing))),
                  QString::fromLatin1(row.Expected))
            << row.Shows;
}

TEST(MenuLayoutTest, TheMenuBarShowsOnlyMenusWithCommands)
{
    // Of the whole menu bar only mnuWindow survives, because it holds the window list.
    const QList<TMenuEntry> none = ResolveMenu(MenuBarLayout(), Existing({}));
    EXPECT_EQ(Describe(none), QStringLiteral("mnuWindow{<windows>}"));

    // Each top-level menu keeps just its existing commands, and a nested menu such as
    // mnuFileExport stays only because one of its commands exists.
    const QList<TMenuEntry> some =
        ResolveMenu(MenuBarLayout(), Existing({"actFileExit", "actFileNew", "actHelpAbout",
                                               "actFileExportHTML", "mnuRecentFiles"}));
    EXPECT_EQ(
        Describe(some),
        QStringLiteral("mnuFile{actFileNew mnuRecentFiles{} | mnuFileExport{actFileExportHTML} "
                       "| actFileExit} mnuWindow{<windows>} mnuHelp{actHelpAbout}"));
}

TEST(MenuLayoutTest, CaptionsComeFromTheAssignmentsElseTheTable)
{
    // One language has its built-in texts loaded and one is left empty; the captions checked below
    // must match for both.
    TLanguage builtIn;
    builtIn.LoadBuiltIn();
    const TLanguage none;
    const TMenuItem* svn = nullptr;
    const TMenuItem* window = nullptr;
    for (const TMenuItem& item : MenuBarLayout()) {
        if (QLatin1String(item.Name) == QLatin1String("mnuSVN"))
            svn = &item;
        if (QLatin1String(item.Name) == QLatin1String("mnuWindow"))
            window = &item;
    }
    ASSERT_TRUE(svn && window);
    for (const TLanguage* language : std::initializer_list<const TLanguage*>{&builtIn, &none}) {
        EXPECT_EQ(ItemCaption(*window, *language), QStringLiteral("Windows"))
            << "the caption the language gives it at the first showing";
        EXPECT_EQ(ItemCaption(*svn, *language), QStringLiteral("SV&N"));
    }
    // Without a loaded language, text 1 still comes from built-in English, and an unknown number
    // gives an empty string.
    EXPECT_EQ(LanguageText(1, none), QStringLiteral("&File")) << "built-in English before a load";
    EXPECT_EQ(LanguageText(100000, none), QString());
    // Every toolbar must get a caption even from the empty language.
    for (const TToolbarLayout& toolbar : ToolbarLayouts())
        EXPECT_FALSE(ToolbarCaption(toolbar, none).isEmpty()) << toolbar.Name;
}

TEST(MenuLayoutTest, TheStoredLayoutReadsBackAndAnythingElseIsRefused)
{
    // The geometry holds an embedded NUL and the state is 300 bytes of 0xfe, so binary data must
    // survive the base64 text form unchanged.
    const TWindowLayout layout{7, QByteArray("geometry\0bytes", 14), QByteArray(300, '\xfe'),
                               false};
    const QString text = EncodeWindowLayout(layout);
    const std::optional<TWindowLayout> back = DecodeWindowLayout(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Serial, 7);
    EXPECT_EQ(back->Geometry, layout.Geometry);
    EXPECT_EQ(back->State, layout.State);
    EXPECT_FALSE(back->StatusBarShown);

    QByteArray otherVersion;
    {
        // A hand-built QDataStream whose second field is 2; the "another version" row below
        // expects it to be refused.
        QDataStream stream(&otherVersion, QIODevice::WriteOnly);
        stream << quint32(0x544c5931) << quint16(2) << qint32(1) << QByteArray() << QByteArray()
               << true;
    }
    // The raw bytes of a valid layout, used to build the cut-short and trailing-byte variants.
    const QByteArray valid = QByteArray::fromBase64(text.toLatin1());
    const struct {
        const char* Shows;
        QString Text;
    } rows[] = {
        {"empty", QString()},
        {"not base64", QStringLiteral("no such layout!")},
        {"base64 of other bytes", QString::fromLatin1(QByteArray("hello world").toBase64())},
        {"cut short", QString::fromLatin1(valid.left(valid.size() - 5).toBase64())},
        {"bytes after the end", QString::fromLatin1((valid + "x").toBase64())},
        {"another version", QString::fromLatin1(otherVersion.toBase64())},
        {"a length far beyond the data",
         QString::fromLatin1((valid.left(10) + QByteArray("\x7f\xff\xff\xf0", 4)).toBase64())},
    };
    for (const auto& row : rows)
        EXPECT_FALSE(DecodeWindowLayout(row.Text).has_value()) << row.Shows;
}

using OldToolbarLayoutTest = TIsolatedTest;

TEST_F(OldToolbarLayoutTest, ResetDeletesTheOldToolbarLayoutsOnly)
{
    TRegistry reg;
    const QString root = SettingsRoot();
    // Keys under the three old toolbar names. Editor\TabWidth is added beside them to prove the
    // reset leaves other settings alone.
    const QStringList oldKeys = {
        QStringLiteral("ViewToolbar\\Buttons\\Button00"),
        QStringLiteral("ViewToolbar\\Buttons\\Button01"),
        QStringLiteral("MainToolbar\\Buttons\\Button00"),
        QStringLiteral("MainToolbar\\Options\\Image Style"),
        QStringLiteral("FormatToolbar\\Options\\Show Captions"),
    };
    for (const QString& key : oldKeys) {
        ASSERT_TRUE(reg.OpenKey(root + key, true));
        reg.WriteInteger(QStringLiteral("X"), 1);
        reg.CloseKey();
    }
    ASSERT_TRUE(reg.OpenKey(root + QStringLiteral("Editor"), true));
    reg.WriteInteger(QStringLiteral("TabWidth"), 4);
    reg.CloseKey();

    // Without a "Reset" value under the root, the call returns false and the old keys remain.
    EXPECT_FALSE(ResetOldToolbarLayout(reg)) << "no \"Reset\" value: nothing happens";
    EXPECT_TRUE(reg.KeyExists(root + oldKeys[0]));

    ASSERT_TRUE(reg.OpenKey(root, true));
    reg.WriteString(QStringLiteral("Reset"), QString());
    reg.CloseKey();
    // Once the root has a "Reset" value, the call returns true, deletes all three toolbar keys and
    // the "Reset" value itself, and keeps Editor's TabWidth.
    EXPECT_TRUE(ResetOldToolbarLayout(reg));
    for (const char* bar : {"ViewToolbar", "MainToolbar", "FormatToolbar"})
        EXPECT_FALSE(reg.KeyExists(root + QLatin1String(bar))) << bar;
    ASSERT_TRUE(reg.OpenKeyReadOnly(root));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Reset")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(root + QStringLiteral("Editor")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TabWidth")), 4);

    // A fresh store read from the settings file shows the deletion reached the file, not just the
    // open TRegistry.
    TSettingsStore reread(SettingsFilePath());
    EXPECT_FALSE(reread.KeyExists(root + QStringLiteral("MainToolbar"))) << "the reset is saved";
}

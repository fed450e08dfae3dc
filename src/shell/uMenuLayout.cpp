/*
 * Declares the menu bar, the tab-strip menu and the toolbars as constexpr tables of TMenuItem and
 * resolves them, through a run-time existence check, into lists of TMenuEntry. Actions and widgets
 * that do not exist are dropped; a submenu left empty vanishes or falls back to the command that
 * carries it; leading, trailing and doubled separators are removed. Captions come from a language
 * assignment for the object name, then a caption index, then fixed text. The window layout is
 * encoded to and from a versioned Base64 string, and an old toolbar layout is cleared from the
 * settings store when a "Reset" value is present.
 */
#include "shell/uMenuLayout.h"

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"

#include <QDataStream>
#include <QIODevice>

namespace
{
using K = TMenuItemKind;

// Sets only kind and name; every other field keeps the value TMenuItem's default construction
// gives it.
constexpr TMenuItem Item(TMenuItemKind kind, const char* name = nullptr)
{
    TMenuItem item;
    item.Kind = kind;
    item.Name = name;
    return item;
}
constexpr TMenuItem A(const char* name)
{
    return Item(K::mkAction, name);
}
// The one separator item, copied into each table that needs one; it has no name, so ResolveMenu
// keeps it without a check.
constexpr TMenuItem cSep = Item(K::mkSeparator);
// caption is a language text index, -1 for none; text is the fixed caption used when neither an
// assignment nor an index applies.
constexpr TMenuItem Sub(const char* name, std::span<const TMenuItem> items, int caption = -1,
                        const char* text = nullptr)
{
    TMenuItem item = Item(K::mkSubmenu, name);
    item.Caption = caption;
    item.Text = text;
    item.Items = items;
    return item;
}
// A submenu that a command carries as its drop-down.
constexpr TMenuItem Carried(const char* name, const char* carrier, int caption,
                            std::span<const TMenuItem> items)
{
    // Besides the captions, the carrier lets ResolveSubmenu fall back to that command's action
    // when none of the items exist.
    TMenuItem item = Sub(name, items, caption);
    item.Carrier = carrier;
    return item;
}
// A submenu built by another part of the window at run time.
constexpr TMenuItem RunTime(const char* name, const char* carrier = nullptr)
{
    // Has no items: ResolveSubmenu shows it only when the existence check knows its own name.
    TMenuItem item = Item(K::mkSubmenu, name);
    item.Carrier = carrier;
    item.RunTime = true;
    return item;
}
constexpr TMenuItem Widget(const char* name, const char* label)
{
    TMenuItem item = Item(K::mkWidget, name);
    item.Text = label;
    return item;
}

// ---- Menu bar ----

constexpr TMenuItem cFileImport[] = {A(cmd::actFileImportRtfText), A(cmd::actFileImportRTF)};
constexpr TMenuItem cFileExport[] = {A(cmd::actFileExportRTF), A(cmd::actFileExportHTML),
                                     A(cmd::actFileExportTEX)};
// Tables refer to one another by span, so a submenu's table is defined before the table that lists
// it.
constexpr TMenuItem cFile[] = {
    A(cmd::actFileNew),
    A(cmd::actFileOpen),
    RunTime("mnuRecentFiles", cmd::actUpdReopen),
    cSep,
    A(cmd::actFileSave),
    A(cmd::actFileSaveAs),
    A(cmd::actProjectSave),
    A(cmd::actProjectSaveAs),
    A(cmd::actFileSaveAll),
    A(cmd::actFileCloseAll),
    cSep,
    Sub("mnuFileImport", cFileImport),
    Sub("mnuFileExport", cFileExport),
    A(cmd::actFileStat),
    cSep,
    A(cmd::actFilePrintPreview),
    A(cmd::actPrintSetup),
    A(cmd::actFilePrint),
    cSep,
    A(cmd::actFileExit),
};

constexpr TMenuItem cEditConvert[] = {
    A(cmd::actFormatUpperCase),
    A(cmd::actFormatLowerCase),
    A(cmd::actFormatTitleCase),
    A(cmd::actFormatToggleCase),
    cSep,
    A(cmd::actEditRemoveSpaceLines),
    cSep,
    A(cmd::actEditTabToSpace),
    A(cmd::actEditSpaceToTabs),
    cSep,
    A(cmd::actEditBeautyHTML),
    A(cmd::actEditHTMLText),
};
constexpr TMenuItem cEditInsert[] = {
    A(cmd::actEditITemp),
    cSep,
    A(cmd::actEditInsertCharacter),
    A(cmd::actEditInsertColor),
    A(cmd::actEditInsertCurrentFileName),
    A(cmd::actEditDateTime),
    A(cmd::actEditInsertFile),
    A(cmd::actEditInsertGUID),
};
constexpr TMenuItem cEdit[] = {
    A(cmd::actEditUndo),
    A(cmd::actEditRedo),
    cSep,
    A(cmd::actEditCut),
    A(cmd::actEditCopy),
    A(cmd::actEditCopyAsHTML),
    A(cmd::actEditPaste),
    A(cmd::actEditDelete),
    cSep,
    A(cmd::actEditSelectAll),
    A(cmd::actFormatColumnMode),
    cSep,
    A(cmd::actEditCalc),
    A(cmd::actEditSort),
    A(cmd::actEditIncIndent),
    A(cmd::actEditDecIndent),
    cSep,
    A(cmd::actEditCodeCompletion),
    A(cmd::actEditCTemp),
    A(cmd::actEditAutoCorrect),
    cSep,
    Sub("subMenuConv", cEditConvert),
    Sub("subMenuInsert", cEditInsert),
};

constexpr TMenuItem cSearch[] = {
    A(cmd::actEditFind),          A(cmd::actEditFindNext),         A(cmd::actEditFindPrev),
    A(cmd::actEditReplace),       A(cmd::actEditRegExpr),          cSep,
    A(cmd::actFindSearchInFiles), A(cmd::actSearchReplaceInFiles), cSep,
    RunTime("subMenuTBM"),        RunTime("subMenuGBM"),           cSep,
    A(cmd::actFormatBrack),       A(cmd::actEditGotoLine),
};

constexpr TMenuItem cViewEditor[] = {
    A(cmd::actViewDecFont),    A(cmd::actViewIncFont), cSep,
    A(cmd::actFormatWordWrap), A(cmd::actHighlighter), A(cmd::actFormatSpecChar),
    A(cmd::actFormatAutoDown),
};
constexpr TMenuItem cViewCodeFolding[] = {A(cmd::actViewCollapseAll), A(cmd::actViewUncollapseAll)};
// Caption index for the carried code-folding submenu in cView.
constexpr int cStrCodeFolding = 306;
constexpr TMenuItem cView[] = {
    RunTime("sMenuToolbars"),
    A(cmd::actViewThemes),
    A(cmd::actViewConsole),
    A(cmd::actViewWindow),
    A(cmd::actViewProject),
    A(cmd::actViewExplorer),
    A(cmd::actViewValidator),
    cSep,
    Sub("sMenuEditor", cViewEditor),
    cSep,
    A(cmd::actViewRuler),
    A(cmd::actFormatShowGutter),
    A(cmd::actFormatLineNum),
    Carried("subMenuCodeFolding", cmd::actViewCodeFolding, cStrCodeFolding, cViewCodeFolding),
    A(cmd::actViewIndentGuides),
    cSep,
    A(cmd::actFormatAlwaysTop),
    A(cmd::actFormatFullScreen),
};

constexpr TMenuItem cProject[] = {A(cmd::actProjectNew), cSep, A(cmd::actProjectAdd),
                                  A(cmd::actProjectRemove)};

constexpr TMenuItem cVersionControl[] = {
    A(cmd::actSVNCommit),
    A(cmd::actSVNUpdate),
    cSep,
    A(cmd::actSVNRevert),
    cSep,
    A(cmd::actSVNDiff),
    A(cmd::actSVNShowLog),
    A(cmd::actSVNRepoBrowser),
    A(cmd::actSVNCheckModif),
    A(cmd::actSVNGraph),
    cSep,
    A(cmd::actSVNSettings),
    cSep,
    A(cmd::actSVNHelp),
    A(cmd::actSVNAbout),
};

constexpr TMenuItem cFormat[] = {
    A(cmd::actFormatScripts),
    cSep,
    A(cmd::actFormatSpellChecker),
    cSep,
    RunTime("subMenuCharset"),
    RunTime("subMenuCS"),
    A(cmd::actFormatHL),
    RunTime("subMenuLine"),
    A(cmd::actFormatUT8BOM),
    cSep,
    A(cmd::actFileExtAssoc),
    cSep,
    A(cmd::actFormatOptionsEditor),
    A(cmd::actFormatOptions),
};

constexpr TMenuItem cWindow[] = {
    A(cmd::actViewAsHexText),
    cSep,
    A(cmd::actWindowTileHor),
    A(cmd::actWindowTileVert),
    A(cmd::actWindowCascade),
    A(cmd::actWindowArrange),
    A(cmd::actWindowMaximizeAll),
    A(cmd::actWindowMinimizeAll),
    cSep,
    Item(K::mkWindowList),
};

constexpr TMenuItem cHelpMail[] = {A(cmd::actHelpMailBug), A(cmd::actHelpMailInfo),
                                   A(cmd::actHelpMailFeatures), A(cmd::actHelpMailTip)};
constexpr TMenuItem cHelp[] = {
    A(cmd::actHelpTessary),
    A(cmd::actHelpOnline),
    A(cmd::actHelpFAQ),
    cSep,
    A(cmd::actHelpCheckNewVer),
    cSep,
    A(cmd::actHelpWWW),
    A(cmd::actHelpForum),
    Sub("subMenuEmail", cHelpMail),
    cSep,
    A(cmd::actHelpTips),
    cSep,
    A(cmd::actHelpAbout),
};

// The version-control menu gets index -1 and a fixed text, which serves when no assignment exists
// for its name.
constexpr TMenuItem cMenuBar[] = {
    Sub("mnuFile", cFile),       Sub("mnuEdit", cEdit),
    Sub("mnuSearch", cSearch),   Sub("mnuView", cView),
    Sub("mnuProject", cProject), Sub("mnuSVN", cVersionControl, -1, "SV&N"),
    Sub("mnuFormat", cFormat),   Sub("mnuWindow", cWindow),
    Sub("mnuHelp", cHelp),
};

constexpr TMenuItem cTabStripVersionControl[] = {
    A(cmd::actSVNDiff),       A(cmd::actSVNShowLog), A(cmd::actSVNRepoBrowser),
    A(cmd::actSVNCheckModif), A(cmd::actSVNGraph),   cSep,
    A(cmd::actSVNRevert),
};
// Item(K::mkRelatedFiles) is kept without a check, like separators and the window list.
constexpr TMenuItem cTabStripMenu[] = {
    A(cmd::actFileSave),
    A(cmd::actFileClose),
    A(cmd::actFileCloseAllButThis),
    cSep,
    A(cmd::actSVNCommit),
    A(cmd::actSVNUpdate),
    Sub("subMenuTabSVN", cTabStripVersionControl, -1, "&SVN"),
    cSep,
    A(cmd::actProjectAddThis),
    A(cmd::actCopyFullPath),
    A(cmd::actOpenContainFolder),
    cSep,
    A(cmd::actViewAsHexText),
    cSep,
    Item(K::mkRelatedFiles),
    cSep,
    A(cmd::actTabToTop),
    A(cmd::actTabToBottom),
};

// ---- Toolbars ----

constexpr TMenuItem cMainToolbar[] = {
    A(cmd::actFileNew),
    A(cmd::actFileOpen),
    A(cmd::actFileSave),
    A(cmd::actFileSaveAll),
    cSep,
    A(cmd::actProjectAdd),
    A(cmd::actProjectRemove),
    cSep,
    A(cmd::actFilePrint),
    A(cmd::actFilePrintPreview),
    cSep,
    A(cmd::actEditUndo),
    A(cmd::actEditRedo),
    cSep,
    A(cmd::actEditCut),
    A(cmd::actEditCopy),
    A(cmd::actEditPaste),
    cSep,
    A(cmd::actEditFind),
    A(cmd::actEditReplace),
    cSep,
    A(cmd::actFormatOptionsEditor),
    A(cmd::actFormatOptions),
    cSep,
    A(cmd::actHelpTessary),
};
constexpr TMenuItem cCommandsToolbar[] = {
    A(cmd::ActComm_F1), A(cmd::ActComm_F2),  A(cmd::ActComm_F3),  A(cmd::ActComm_F4),
    A(cmd::ActComm_F5), A(cmd::ActComm_F6),  A(cmd::ActComm_F7),  A(cmd::ActComm_F8),
    A(cmd::ActComm_F9), A(cmd::ActComm_F10), A(cmd::ActComm_F11), A(cmd::ActComm_F12),
};
constexpr TMenuItem cVersionControlToolbar[] = {
    A(cmd::actSVNRepoBrowser),
    A(cmd::actSVNShowLog),
    A(cmd::actSVNDiff),
    cSep,
    A(cmd::actSVNCommit),
    A(cmd::actSVNUpdate),
    cSep,
    A(cmd::actSVNRevert),
    cSep,
    A(cmd::actSVNHelp),
    A(cmd::actSVNAbout),
};
constexpr TMenuItem cMarkerToolbar[] = {A(cmd::actUpdateMarker)};
constexpr TMenuItem cFormatToolbar[] = {
    A(cmd::actFormatBrack),
    cSep,
    A(cmd::actFormatUpperCase),
    A(cmd::actFormatLowerCase),
    A(cmd::actFormatTitleCase),
    A(cmd::actFormatToggleCase),
    cSep,
    A(cmd::actEditSort),
    A(cmd::actEditCalc),
    cSep,
    A(cmd::actEditHTMLText),
    A(cmd::actEditBeautyHTML),
    cSep,
    A(cmd::actEditTabToSpace),
    A(cmd::actEditSpaceToTabs),
    cSep,
    A(cmd::actEditInsertColor),
};
constexpr TMenuItem cViewToolbar[] = {
    A(cmd::actFormatWordWrap),
    cSep,
    A(cmd::actViewRuler),
    A(cmd::actFormatShowGutter),
    A(cmd::actFormatLineNum),
    A(cmd::actViewCodeFolding),
    A(cmd::actViewIndentGuides),
    cSep,
    A(cmd::actFormatSpecChar),
    A(cmd::actFormatAutoDown),
    A(cmd::actHighlighter),
    cSep,
    A(cmd::actEditCalc),
    A(cmd::actEditInsertCharacter),
    cSep,
    A(cmd::actViewIncFont),
    A(cmd::actViewDecFont),
    cSep,
    A(cmd::actFormatFullScreen),
    A(cmd::actFormatAlwaysTop),
    A(cmd::actViewAsHexText),
};
constexpr TMenuItem cHtmlToolbar[] = {
    A(cmd::actHTMLBrowse),
    cSep,
    A(cmd::actHTMLBold),
    A(cmd::actHTMLItalic),
    A(cmd::actHTMLUnderline),
    cSep,
    A(cmd::actHTMLAlignLeft),
    A(cmd::actHTMLAlignCenter),
    A(cmd::actHTMLAlignRight),
    A(cmd::actHTMLAlignJustify),
    cSep,
    A(cmd::actHTMLIndents),
    A(cmd::actHTMLBullets),
    A(cmd::actHTMLNumbering),
    A(cmd::actHTMLAnchor),
    A(cmd::actHTMLComment),
    A(cmd::actHTMLImage),
    A(cmd::actHTMLForegroudColor),
    cSep,
    A(cmd::actHTMLForm),
    A(cmd::actHTMLButton),
    A(cmd::actHTMLTextField),
    A(cmd::actHTMLPasswordField),
    A(cmd::actHTMLHidden),
    A(cmd::actHTMLTextArea),
    A(cmd::actHTMLCheckBox),
    A(cmd::actHTMLRadionButton),
    A(cmd::actHTMLImageButton),
};
// Widget items carry their label in Text and survive only when the existence check knows them as
// widgets.
constexpr TMenuItem cValidatorsToolbar[] = {
    Widget("cbWebHTML", "HTMLVersion:"), cSep, Widget("cbWebCSS", "CSS Version:"), cSep,
    Widget("cbWebPHP", "PHP Version:"),  cSep, Widget("cbWebWML", "WML Version:"),
};

using P = TToolbarPlace;
// Each entry gives a toolbar name, a fixed caption or none, a place, two flags and its items;
// ToolbarCaption reads the name and text.
constexpr TToolbarLayout cToolbars[] = {
    {"Toolbar", nullptr, P::tpTop, true, false, cMainToolbar},
    {"toolbarCommands", nullptr, P::tpTop, false, false, cCommandsToolbar},
    {"ToolbarSVN", "SVN", P::tpTopSecond, false, false, cVersionControlToolbar},
    {"ToolbarMarker", nullptr, P::tpTop, true, true, cMarkerToolbar},
    {"ToolbarFormat", nullptr, P::tpTopSecond, false, false, cFormatToolbar},
    {"ToolbarView", nullptr, P::tpLeft, true, false, cViewToolbar},
    {"ToolbarHTML", "HTML", P::tpBottom, false, false, cHtmlToolbar},
    {"ToolbarValidators", nullptr, P::tpBottom, false, false, cValidatorsToolbar},
};

// Pairs a name with a toolbar from cToolbars, or with none; every non-null toolbar name here
// appears in cToolbars.
constexpr TToolbarToggle cToggles[] = {
    {"MenuMain", "Toolbar"},
    {"MenuConv", "ToolbarFormat"},
    {"MenuView", "ToolbarView"},
    {"menuMarker", "ToolbarMarker"},
    {"MenuComm", "toolbarCommands"},
    {"MenuSBar", nullptr},
    {"MenuHTML", "ToolbarHTML"},
    {"MenuSVN", "ToolbarSVN"},
    {"menuValidators", "ToolbarValidators"},
};

// An unnamed item never exists; the check receives the kind too, so an action and a widget of the
// same name are told apart.
bool Exists(const TMenuItem& item, const TItemExists& exists)
{
    return item.Name && exists(item.Kind, QString::fromLatin1(item.Name));
}

TMenuEntry Entry(TMenuItemKind kind, const TMenuItem& item, const char* name)
{
    TMenuEntry entry;
    entry.Kind = kind;
    entry.Name = QString::fromLatin1(name ? name : "");
    // Item points into the constexpr tables, whose static storage keeps the pointer valid for the
    // program's lifetime.
    entry.Item = &item;
    return entry;
}

bool IsSeparator(const TMenuEntry& entry)
{
    return entry.Kind == K::mkSeparator;
}

// Keeps a separator only right after a kept non-separator, which drops leading and doubled ones,
// then drops one trailing separator; "sep, A, sep, sep, B, sep" becomes "A, sep, B".
void DropStraySeparators(QList<TMenuEntry>& entries)
{
    QList<TMenuEntry> kept;
    for (TMenuEntry& entry : entries)
        if (!IsSeparator(entry) || (!kept.isEmpty() && !IsSeparator(kept.constLast())))
            kept.append(std::move(entry));
    if (!kept.isEmpty() && IsSeparator(kept.constLast()))
        kept.removeLast();
    entries = std::move(kept);
}

// A submenu, or what stands for it; nullopt when nothing does.
std::optional<TMenuEntry> ResolveSubmenu(const TMenuItem& item, const TItemExists& exists)
{
    // Carried only when a carrier is named and that action exists; otherwise the entry's Carrier
    // stays empty.
    const bool carried = item.Carrier && exists(K::mkAction, QString::fromLatin1(item.Carrier));
    TMenuEntry entry = Entry(K::mkSubmenu, item, item.Name);
    if (carried)
        entry.Carrier = QString::fromLatin1(item.Carrier);
    bool shown = false;
    // A run-time submenu shows when its own name exists; a fixed one when at least one entry
    // survives resolving its items recursively.
    if (item.RunTime) {
        shown = Exists(item, exists);
    } else {
        entry.Items = ResolveMenu(item.Items, exists);
        shown = !entry.Items.isEmpty();
    }
    if (shown)
        return entry;
    // An empty submenu with an existing carrier becomes that carrier's plain action entry, so the
    // command stays reachable.
    if (carried)
        return Entry(K::mkAction, item, item.Carrier);
    return std::nullopt;
}
} // namespace

// Resolves one level in order; submenus recurse through ResolveSubmenu, and separators are cleaned
// only after the whole level is built, so removed neighbours are taken into account.
QList<TMenuEntry> ResolveMenu(std::span<const TMenuItem> items, const TItemExists& exists)
{
    QList<TMenuEntry> entries;
    for (const TMenuItem& item : items) {
        switch (item.Kind) {
        case K::mkAction:
        case K::mkWidget:
            if (Exists(item, exists))
                entries.append(Entry(item.Kind, item, item.Name));
            break;
        case K::mkSubmenu:
            if (std::optional<TMenuEntry> entry = ResolveSubmenu(item, exists))
                entries.append(std::move(*entry));
            break;
        case K::mkSeparator:
        case K::mkWindowList:
        case K::mkRelatedFiles:
            // These kinds need no existence check and get an empty name.
            entries.append(Entry(item.Kind, item, nullptr));
            break;
        }
    }
    DropStraySeparators(entries);
    return entries;
}

std::span<const TMenuItem> MenuBarLayout()
{
    return cMenuBar;
}

std::span<const TMenuItem> TabStripMenuLayout()
{
    return cTabStripMenu;
}

std::span<const TToolbarLayout> ToolbarLayouts()
{
    return cToolbars;
}

std::span<const TToolbarToggle> ToolbarToggles()
{
    return cToggles;
}

// Returns the caption index of the first caption assignment whose name equals objectName, or -1
// when none does.
int AssignedCaption(QStringView objectName)
{
    for (const TLanguageAssignment& assignment : LanguageAssignments())
        if (assignment.Kind == TAssignmentKind::akCaption &&
            objectName == QLatin1String(assignment.Name))
            return assignment.Caption;
    return -1;
}

namespace
{
// Order: an assignment for the name, then the given index, then the fixed text, else an empty
// string; ToolbarCaption passes -1, so a toolbar uses only its assignment or its text.
QString Caption(const char* name, int entry, const char* text, const TLanguage& language)
{
    if (name) {
        if (const int assigned = AssignedCaption(QString::fromLatin1(name)); assigned >= 0)
            return LanguageText(assigned, language);
    }
    if (entry >= 0)
        return LanguageText(entry, language);
    return QString::fromUtf8(text ? text : "");
}

constexpr quint32 cLayoutMagic = 0x544c5931; // "TLY1"
constexpr quint16 cLayoutVersion = 1;
} // namespace

QString ItemCaption(const TMenuItem& item, const TLanguage& language)
{
    return Caption(item.Name, item.Caption, item.Text, language);
}

QString ToolbarCaption(const TToolbarLayout& toolbar, const TLanguage& language)
{
    return Caption(toolbar.Name, -1, toolbar.Text, language);
}

QString EncodeWindowLayout(const TWindowLayout& layout)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the byte format independent of the Qt version that runs; magic
    // and version come first so a reader can reject other data.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << cLayoutMagic << cLayoutVersion << layout.Serial << layout.Geometry << layout.State
           << layout.StatusBarShown;
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<TWindowLayout> DecodeWindowLayout(const QString& text)
{
    // Strict decoding: any character outside the Base64 alphabet fails instead of being skipped;
    // surrounding whitespace is trimmed first.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QDataStream stream(*decoded);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    stream >> magic >> version;
    // The header is checked before any field is read, so a string of another format or version
    // yields nullopt.
    if (stream.status() != QDataStream::Ok || magic != cLayoutMagic || version != cLayoutVersion)
        return std::nullopt;
    TWindowLayout layout;
    stream >> layout.Serial >> layout.Geometry >> layout.State >> layout.StatusBarShown;
    // Bytes left after the last field also reject the string, so only an exact layout decodes.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return layout;
}

// Returns false when the root key cannot be opened or holds no "Reset" value; otherwise deletes
// the old toolbar keys and the Toolbars and Reset values and returns true.
bool ResetOldToolbarLayout(TRegistry& registry)
{
    const QString root = SettingsRoot();
    if (!registry.OpenKey(root, true))
        return false;
    if (!registry.ValueExists(QStringLiteral("Reset"))) {
        registry.CloseKey();
        return false;
    }
    const QStringList toolbars = {QStringLiteral("ViewToolbar"), QStringLiteral("MainToolbar"),
                                  QStringLiteral("FormatToolbar")};
    for (const QString& bar : toolbars) {
        // Button keys carry two zero-padded digits, "Button00", "Button01" and so on, and are
        // deleted up to the first missing number, so a gap ends the scan.
        for (int n = 0;; ++n) {
            const QString key = root + bar + QStringLiteral("\\Buttons\\Button") +
                                QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!registry.KeyExists(key))
                break;
            registry.DeleteKey(key);
        }
    }
    // Deletes from the inside out: each toolbar's option keys, then its Buttons key, then the
    // toolbar key itself.
    for (const QString& bar : toolbars) {
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\Image Style"));
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\Show Captions"));
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\"));
    }
    for (const QString& bar : toolbars)
        registry.DeleteKey(root + bar + QStringLiteral("\\Buttons"));
    for (const QString& bar : {toolbars[1], toolbars[2], toolbars[0]})
        registry.DeleteKey(root + bar);
    // The window framework's own layout: the panel layout holds the toolbars' places too, so it
    // goes with them.
    registry.DeleteKey(root + QStringLiteral("Dock"));
    registry.DeleteKey(root + QStringLiteral("ToolbarButtons"));
    registry.OpenKey(root, true);
    registry.DeleteValue(QStringLiteral("Toolbars"));
    // Removing Reset means the reset runs only once, on the next start after the value is set.
    registry.DeleteValue(QStringLiteral("Reset"));
    registry.CloseKey();
    return true;
}

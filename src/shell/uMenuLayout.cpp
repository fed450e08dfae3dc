#include "shell/uMenuLayout.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"

#include <QDataStream>
#include <QIODevice>

namespace
{
using K = TMenuItemKind;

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
constexpr TMenuItem cSep = Item(K::mkSeparator);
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
    TMenuItem item = Sub(name, items, caption);
    item.Carrier = carrier;
    return item;
}
// A submenu built by another part of the window at run time.
constexpr TMenuItem RunTime(const char* name, const char* carrier = nullptr)
{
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

constexpr TMenuItem cFileImport[] = {A("actFileImportRtfText"), A("actFileImportRTF")};
constexpr TMenuItem cFileExport[] = {A("actFileExportRTF"), A("actFileExportHTML"),
                                     A("actFileExportTEX")};
constexpr TMenuItem cFile[] = {
    A("actFileNew"),
    A("actFileOpen"),
    RunTime("mnuRecentFiles", "actUpdReopen"),
    cSep,
    A("actFileSave"),
    A("actFileSaveAs"),
    A("actProjectSave"),
    A("actProjectSaveAs"),
    A("actFileSaveAll"),
    A("actFileCloseAll"),
    cSep,
    Sub("mnuFileImport", cFileImport),
    Sub("mnuFileExport", cFileExport),
    A("actFileStat"),
    cSep,
    A("actFilePrintPreview"),
    A("actPrintSetup"),
    A("actFilePrint"),
    cSep,
    A("actFileExit"),
};

constexpr TMenuItem cEditConvert[] = {
    A("actFormatUpperCase"),
    A("actFormatLowerCase"),
    A("actFormatTitleCase"),
    A("actFormatToggleCase"),
    cSep,
    A("actEditRemoveSpaceLines"),
    cSep,
    A("actEditTabToSpace"),
    A("actEditSpaceToTabs"),
    cSep,
    A("actEditBeautyHTML"),
    A("actEditHTMLText"),
};
constexpr TMenuItem cEditInsert[] = {
    A("actEditITemp"),
    cSep,
    A("actEditInsertCharacter"),
    A("actEditInsertColor"),
    A("actEditInsertCurrentFileName"),
    A("actEditDateTime"),
    A("actEditInsertFile"),
    A("actEditInsertGUID"),
};
constexpr TMenuItem cEdit[] = {
    A("actEditUndo"),
    A("actEditRedo"),
    cSep,
    A("actEditCut"),
    A("actEditCopy"),
    A("actEditCopyAsHTML"),
    A("actEditPaste"),
    A("actEditDelete"),
    cSep,
    A("actEditSelectAll"),
    A("actFormatColumnMode"),
    cSep,
    A("actEditCalc"),
    A("actEditSort"),
    cSep,
    A("actEditCodeCompletion"),
    A("actEditCTemp"),
    A("actEditAutoCorrect"),
    cSep,
    Sub("subMenuConv", cEditConvert),
    Sub("subMenuInsert", cEditInsert),
};

constexpr TMenuItem cSearch[] = {
    A("actEditFind"),          A("actEditFindNext"),         A("actEditFindPrev"),
    A("actEditReplace"),       A("actEditRegExpr"),          cSep,
    A("actFindSearchInFiles"), A("actSearchReplaceInFiles"), cSep,
    RunTime("subMenuTBM"),     RunTime("subMenuGBM"),        cSep,
    A("actFormatBrack"),       A("actEditGotoLine"),
};

constexpr TMenuItem cViewEditor[] = {
    A("actViewDecFont"),    A("actViewIncFont"), cSep,
    A("actFormatWordWrap"), A("actHighlighter"), A("actFormatSpecChar"),
    A("actFormatAutoDown"),
};
constexpr TMenuItem cViewCodeFolding[] = {A("actViewCollapseAll"), A("actViewUncollapseAll")};
constexpr int cStrCodeFolding = 306;
constexpr TMenuItem cView[] = {
    RunTime("sMenuToolbars"),
    A("actViewConsole"),
    A("actViewWindow"),
    A("actViewProject"),
    A("actViewExplorer"),
    A("actViewValidator"),
    cSep,
    Sub("sMenuEditor", cViewEditor),
    cSep,
    A("actViewRuler"),
    A("actFormatShowGutter"),
    A("actFormatLineNum"),
    Carried("subMenuCodeFolding", "actViewCodeFolding", cStrCodeFolding, cViewCodeFolding),
    A("actViewIndentGuides"),
    cSep,
    A("actFormatAlwaysTop"),
    A("actFormatFullScreen"),
};

constexpr TMenuItem cProject[] = {A("actProjectAdd"), A("actProjectRemove")};

constexpr TMenuItem cVersionControl[] = {
    A("actSVNCommit"),
    A("actSVNUpdate"),
    cSep,
    A("actSVNRevert"),
    cSep,
    A("actSVNDiff"),
    A("actSVNShowLog"),
    A("actSVNRepoBrowser"),
    A("actSVNCheckModif"),
    A("actSVNGraph"),
    cSep,
    A("actSVNSettings"),
    cSep,
    A("actSVNHelp"),
    A("actSVNAbout"),
};

constexpr TMenuItem cFormat[] = {
    A("actFormatScripts"),
    cSep,
    A("actFormatSpellChecker"),
    cSep,
    RunTime("subMenuCharset"),
    RunTime("subMenuCS"),
    A("actFormatHL"),
    RunTime("subMenuLine"),
    A("actFormatUT8BOM"),
    cSep,
    A("actFileExtAssoc"),
    cSep,
    A("actFormatOptionsEditor"),
    A("actFormatOptions"),
};

constexpr TMenuItem cWindow[] = {
    A("actViewAsHexText"),
    cSep,
    A("actWindowTileHor"),
    A("actWindowTileVert"),
    A("actWindowCascade"),
    A("actWindowArrange"),
    A("actWindowMaximizeAll"),
    A("actWindowMinimizeAll"),
    cSep,
    Item(K::mkWindowList),
};

constexpr TMenuItem cHelpMail[] = {A("actHelpMailBug"), A("actHelpMailInfo"),
                                   A("actHelpMailFeatures"), A("actHelpMailTip")};
constexpr TMenuItem cHelp[] = {
    A("actHelpTessary"),
    A("actHelpOnline"),
    A("actHelpFAQ"),
    cSep,
    A("actHelpCheckNewVer"),
    cSep,
    A("actHelpWWW"),
    A("actHelpForum"),
    Sub("subMenuEmail", cHelpMail),
    cSep,
    A("actHelpTips"),
    cSep,
    A("actHelpAbout"),
};

constexpr TMenuItem cMenuBar[] = {
    Sub("mnuFile", cFile),       Sub("mnuEdit", cEdit),
    Sub("mnuSearch", cSearch),   Sub("mnuView", cView),
    Sub("mnuProject", cProject), Sub("mnuSVN", cVersionControl, -1, "SV&N"),
    Sub("mnuFormat", cFormat),   Sub("mnuWindow", cWindow),
    Sub("mnuHelp", cHelp),
};

constexpr TMenuItem cTabStripMenu[] = {
    A("actFileSave"),
    A("actFileClose"),
    A("actFileCloseAllButThis"),
    cSep,
    A("actCopyFullPath"),
    A("actOpenContainFolder"),
    cSep,
    Item(K::mkRelatedFiles),
    cSep,
    A("actTabToTop"),
    A("actTabToBottom"),
};

// ---- Toolbars ----

constexpr TMenuItem cMainToolbar[] = {
    A("actFileNew"),
    A("actFileOpen"),
    A("actFileSave"),
    A("actFileSaveAll"),
    cSep,
    A("actProjectAdd"),
    A("actProjectRemove"),
    cSep,
    A("actFilePrint"),
    A("actFilePrintPreview"),
    cSep,
    A("actEditUndo"),
    A("actEditRedo"),
    cSep,
    A("actEditCut"),
    A("actEditCopy"),
    A("actEditPaste"),
    cSep,
    A("actEditFind"),
    A("actEditReplace"),
    cSep,
    A("actFormatOptionsEditor"),
    A("actFormatOptions"),
    cSep,
    A("actHelpTessary"),
};
constexpr TMenuItem cCommandsToolbar[] = {
    A("ActComm_F1"), A("ActComm_F2"),  A("ActComm_F3"),  A("ActComm_F4"),
    A("ActComm_F5"), A("ActComm_F6"),  A("ActComm_F7"),  A("ActComm_F8"),
    A("ActComm_F9"), A("ActComm_F10"), A("ActComm_F11"), A("ActComm_F12"),
};
constexpr TMenuItem cVersionControlToolbar[] = {
    A("actSVNRepoBrowser"),
    A("actSVNShowLog"),
    A("actSVNDiff"),
    cSep,
    A("actSVNCommit"),
    A("actSVNUpdate"),
    cSep,
    A("actSVNRevert"),
    cSep,
    A("actSVNHelp"),
    A("actSVNAbout"),
};
constexpr TMenuItem cMarkerToolbar[] = {A("actUpdateMarker")};
constexpr TMenuItem cFormatToolbar[] = {
    A("actFormatBrack"),
    cSep,
    A("actFormatUpperCase"),
    A("actFormatLowerCase"),
    A("actFormatTitleCase"),
    A("actFormatToggleCase"),
    cSep,
    A("actEditSort"),
    A("actEditCalc"),
    cSep,
    A("actEditHTMLText"),
    A("actEditBeautyHTML"),
    cSep,
    A("actEditTabToSpace"),
    A("actEditSpaceToTabs"),
    cSep,
    A("actEditInsertColor"),
};
constexpr TMenuItem cViewToolbar[] = {
    A("actFormatWordWrap"),
    cSep,
    A("actViewRuler"),
    A("actFormatShowGutter"),
    A("actFormatLineNum"),
    A("actViewCodeFolding"),
    A("actViewIndentGuides"),
    cSep,
    A("actFormatSpecChar"),
    A("actFormatAutoDown"),
    A("actHighlighter"),
    cSep,
    A("actEditCalc"),
    A("actEditInsertCharacter"),
    cSep,
    A("actViewIncFont"),
    A("actViewDecFont"),
    cSep,
    A("actFormatFullScreen"),
    A("actFormatAlwaysTop"),
    A("actViewAsHexText"),
};
constexpr TMenuItem cHtmlToolbar[] = {
    A("actHTMLBrowse"),
    cSep,
    A("actHTMLBold"),
    A("actHTMLItalic"),
    A("actHTMLUnderline"),
    cSep,
    A("actHTMLAlignLeft"),
    A("actHTMLAlignCenter"),
    A("actHTMLAlignRight"),
    A("actHTMLAlignJustify"),
    cSep,
    A("actHTMLIndents"),
    A("actHTMLBullets"),
    A("actHTMLNumbering"),
    A("actHTMLAnchor"),
    A("actHTMLComment"),
    A("actHTMLImage"),
    A("actHTMLForegroudColor"),
    cSep,
    A("actHTMLForm"),
    A("actHTMLButton"),
    A("actHTMLTextField"),
    A("actHTMLPasswordField"),
    A("actHTMLHidden"),
    A("actHTMLTextArea"),
    A("actHTMLCheckBox"),
    A("actHTMLRadionButton"),
    A("actHTMLImageButton"),
};
constexpr TMenuItem cValidatorsToolbar[] = {
    Widget("cbWebHTML", "HTMLVersion:"), cSep, Widget("cbWebCSS", "CSS Version:"), cSep,
    Widget("cbWebPHP", "PHP Version:"),  cSep, Widget("cbWebWML", "WML Version:"),
};

using P = TToolbarPlace;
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

bool Exists(const TMenuItem& item, const TItemExists& exists)
{
    return item.Name && exists(item.Kind, QString::fromLatin1(item.Name));
}

TMenuEntry Entry(TMenuItemKind kind, const TMenuItem& item, const char* name)
{
    TMenuEntry entry;
    entry.Kind = kind;
    entry.Name = QString::fromLatin1(name ? name : "");
    entry.Item = &item;
    return entry;
}

bool IsSeparator(const TMenuEntry& entry)
{
    return entry.Kind == K::mkSeparator;
}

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
    const bool carried = item.Carrier && exists(K::mkAction, QString::fromLatin1(item.Carrier));
    TMenuEntry entry = Entry(K::mkSubmenu, item, item.Name);
    if (carried)
        entry.Carrier = QString::fromLatin1(item.Carrier);
    bool shown = false;
    if (item.RunTime) {
        shown = Exists(item, exists);
    } else {
        entry.Items = ResolveMenu(item.Items, exists);
        shown = !entry.Items.isEmpty();
    }
    if (shown)
        return entry;
    if (carried)
        return Entry(K::mkAction, item, item.Carrier);
    return std::nullopt;
}
} // namespace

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
    stream.setVersion(QDataStream::Qt_6_0);
    stream << cLayoutMagic << cLayoutVersion << layout.Serial << layout.Geometry << layout.State
           << layout.StatusBarShown;
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<TWindowLayout> DecodeWindowLayout(const QString& text)
{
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
    if (stream.status() != QDataStream::Ok || magic != cLayoutMagic || version != cLayoutVersion)
        return std::nullopt;
    TWindowLayout layout;
    stream >> layout.Serial >> layout.Geometry >> layout.State >> layout.StatusBarShown;
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return layout;
}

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
        for (int n = 0;; ++n) {
            const QString key = root + bar + QStringLiteral("\\Buttons\\Button") +
                                QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!registry.KeyExists(key))
                break;
            registry.DeleteKey(key);
        }
    }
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
    registry.OpenKey(root, true);
    registry.DeleteValue(QStringLiteral("Toolbars"));
    registry.DeleteValue(QStringLiteral("Reset"));
    registry.CloseKey();
    return true;
}

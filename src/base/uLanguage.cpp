#include "base/uLanguage.h"

#include "base/uProgramText.h"

#include <QFileInfo>

namespace
{
// A language file has about 50 KB; anything far larger is not one, and is not read into memory.
constexpr qint64 cMaxLanguageFileSize = 8 * 1024 * 1024;

struct TInstallerLanguage {
    int Id;
    const char* Name;
};
constexpr TInstallerLanguage cInstallerLanguages[] = {
    {1026, "Bulgarian"},
    {1028, "Chinese (Traditional)"},
    {1030, "Danish"},
    {1031, "German"},
    {1034, "Spanish"},
    {1036, "French"},
    {1038, "Hungarian"},
    {1040, "Italian"},
    {1042, "Korean"},
    {1043, "Dutch"},
    {1045, "Polish"},
    {1049, "Russian"},
    {1050, "Croatian"},
    {1051, "Slovak"},
    {1053, "Swedish"},
    {1057, "Indonesian"},
    {1059, "Belarusian"},
    {1065, "Farsi"},
    {2068, "Norwegian (nynorsk)"},
};

// The panels are found by the names of their units (pnlWindow, pnlExplorer, pnlProject), the
// window list's columns by its view lvWindowList, the bookmark items through their submenus.
constexpr TLanguageAssignment cAssignments[] = {
    {"mnuFile", 1},
    {"mnuEdit", 2},
    {"mnuSearch", 3},
    {"mnuView", 4},
    {"mnuProject", 401},
    {"mnuFormat", 5},
    {"mnuHelp", 6},
    {"mnuWindow", 409},
    {"pnlWindow", 409},
    {"actViewWindow", 409},
    {"pnlExplorer", 407},
    {"pnlProject", 401},
    {"winMessages", 410},
    {"actViewExplorer", 407},
    {"actViewProject", 401},
    {"actViewValidator", 410},
    {"ToolbarValidators", 411},
    {"menuValidators", 411},
    {"subMenuEmail", 116},
    {"actProjectSave", 402, 402},
    {"actProjectSaveAs", 403, 403},
    {"actProjectAdd", 404, 404},
    {"actProjectAddThis", 404},
    {"actProjectRemove", 405, 405},
    {"actEditRemoveSpaceLines", 412},
    {"actHelpForum", 414},
    {"actHelpTips", 413},
    {"actFormatUT8BOM", 408},
    {"actTabToTop", 331},
    {"actTabToBottom", 332},
    {"actWindowTileHor", 356},
    {"actWindowTileVert", 357},
    {"actWindowCascade", 358},
    {"actWindowArrange", 359},
    {"actWindowMaximizeAll", 360},
    {"actWindowMinimizeAll", 361},
    {"actFileClose", 220},
    {"actFileCloseAll", 362},
    {"actFileSaveAll", 363},
    {"actHighlighter", 124, 124},
    {"actFileNew", 7, 8},
    {"actFileCloseAllButThis", 399},
    {"actSearchReplaceInFiles", 397, -1, true},
    {"lvWindowList", 196, -1, false, TAssignmentKind::akColumn, 0},
    {"lvWindowList", 344, -1, false, TAssignmentKind::akColumn, 1},
    {"sMenuEditor", 119, 119},
    {"actUpdReopen", 9},
    {"actFileOpen", 10, 11},
    {"actFileSave", 12, 13},
    {"actFileSync", 236, 236},
    {"actViewCodeFolding", 306},
    {"actViewCollapseAll", 307},
    {"actViewUncollapseAll", 308},
    {"actFileSaveAs", 14},
    {"mnuFileExport", 15},
    {"mnuFileImport", 231},
    {"actFileExportRTF", 16},
    {"actFileExportHTML", 17},
    {"actFileExportTEX", 18},
    {"actFileImportRTF", 232},
    {"actFileImportRtfText", 233},
    {"actFileStat", 19, 20},
    {"actFilePrintPreview", 23, 24},
    {"actFilePageSetup", 25, 26},
    {"actFilePrint", 27, 28},
    {"actFileExit", 29},
    {"actEditUndo", 30, 31},
    {"actEditRedo", 32, 33},
    {"actEditCut", 34, 35},
    {"actEditCopy", 36, 37},
    {"actEditPaste", 38, 39},
    {"actEditDelete", 40, 41},
    {"actEditSelectAll", 42},
    {"actEditCalc", 43},
    {"actEditSort", 44, 45},
    {"actEditInsertCharacter", 279, -1, true},
    {"actEditAutoCorrect", 50},
    {"subMenuConv", 51},
    {"subMenuInsert", 52},
    {"actFormatUpperCase", 54, 55},
    {"actFormatLowerCase", 56, 57},
    {"actFormatTitleCase", 58, 59},
    {"actFormatToggleCase", 60},
    {"actFormatOptionsEditor", 376, 376},
    {"actEditTabToSpace", 62, 63},
    {"actEditSpaceToTabs", 64, 65},
    {"actEditHTMLText", 66, 67},
    {"actEditCodeCompletion", 380},
    {"actEditBeautyHTML", 381},
    {"actFindSearchInFiles", 382, -1, true},
    {"actEditCopyAsHTML", 383},
    {"actViewRuler", 384},
    {"actHelpMailBug", 385},
    {"actHelpMailInfo", 386},
    {"actHelpMailFeatures", 387},
    {"actHelpMailTip", 388},
    {"actEditCTemp", 68},
    {"actEditITemp", 69},
    {"actEditInsertColor", 70, 71},
    {"actEditInsertCurrentFileName", 72},
    {"actEditDateTime", 73},
    {"actEditInsertFile", 74},
    {"actEditFind", 75, 76},
    {"actEditFindNext", 77},
    {"actEditFindPrev", 78},
    {"actEditReplace", 79, 80},
    {"actEditRegExpr", 81},
    {"subMenuTBM", 82},
    {"subMenuGBM", 83},
    {"actEditGotoLine", 84},
    {"sMenuToolbars", 87},
    {"actViewThemes", 88, -1, true},
    {"winConsole", 89},
    {"actViewConsole", 89},
    {"actFormatWordWrap", 90},
    {"actFormatShowGutter", 91},
    {"actFormatLineNum", 92},
    {"actFormatSpecChar", 93},
    {"actFormatAutoDown", 373},
    {"actViewIncFont", 95},
    {"actViewDecFont", 96},
    {"actFormatAlwaysTop", 97},
    {"actFormatFullScreen", 98},
    {"actPrintSetup", 219},
    {"Toolbar", 99},
    {"MenuMain", 99},
    {"ToolbarFormat", 100},
    {"MenuConv", 100},
    {"ToolbarMarker", 368},
    {"menuMarker", 368},
    {"ToolbarView", 101},
    {"MenuView", 101},
    {"toolbarCommands", 102},
    {"MenuComm", 102},
    {"MenuSBar", 103},
    {"actChangeMainToolbar", 104},
    {"actChangeFormatToolbar", 105},
    {"actChangeViewToolbar", 106},
    {"mnuToolbarCustom", 237},
    {"actFormatScripts", 342, -1, true},
    {"actFormatSpellChecker", 107},
    {"actFormatColumnMode", 108},
    {"subMenuCS", 109},
    {"subMenuCharset", 110},
    {"submenuHexChar", 110},
    {"subMenuLine", 111},
    {"actFormatHL", 112},
    {"actFormatOptions", 113, 113},
    {"popLineBrLabel", 111},
    {"popCharLabel", 110},
    {"actHelpTessary", 114},
    {"actHelpWWW", 115},
    {"actHelpAbout", 118},
    {"actHelpOnline", 229},
    {"actHelpFAQ", 228},
    {"actHelpCheckNewVer", 268, -1, true},
    {"actFormatResetToolbars", 222},
    {"subMenuTBM", 85, -1, false, TAssignmentKind::akBookmarkItems},
    {"subMenuGBM", 86, -1, false, TAssignmentKind::akBookmarkItems},
};

bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QString LanguageEntryFromLine(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    // Counted in characters, so a surrogate pair is never split.
    qsizetype cut = begin;
    for (int count = 0; cut < end && count < cMaxEntryLength; ++count)
        cut += (line[cut].isHighSurrogate() && cut + 1 < end && line[cut + 1].isLowSurrogate()) ? 2
                                                                                                : 1;
    return line.mid(begin, cut - begin);
}

bool TLanguage::LoadLanguageFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    m_entries.clear();
    m_fileName.clear();
    if (info.size() > cMaxLanguageFileSize)
        return false;
    bool ok = false;
    const QStringList lines = ReadProgramTextLines(path, &ok);
    if (!ok || lines.size() <= cMinLanguageFileLines)
        return false;
    m_entries.reserve(lines.size());
    for (const QString& line : lines)
        m_entries.append(LanguageEntryFromLine(line));
    m_fileName = path;
    return true;
}

bool TLanguage::LoadBuiltIn()
{
    m_entries.clear();
    m_fileName.clear();
    const auto table = BuiltInEnglishTable();
    m_entries.reserve(static_cast<qsizetype>(table.size()));
    for (const char* text : table)
        m_entries.append(QString::fromUtf8(text));
    return true;
}

QString TLanguage::Entry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_entries[index];
}

QString TLanguage::EntryDots(int index) const
{
    return Entry(index) + QStringLiteral("...");
}

QString TLanguage::Format(int index, const QStringList& args) const
{
    return FormatLanguageText(Entry(index), args);
}

TLanguage& GetLanguage()
{
    static TLanguage language;
    return language;
}

QString FormatLanguageText(const QString& text, const QStringList& args)
{
    QString result;
    result.reserve(text.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c != QLatin1Char('%') || after.isNull()) {
            result += c;
        } else if (after == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if (after == QLatin1Char('s') || after == QLatin1Char('d')) {
            if (next < args.size())
                result += args[next];
            ++next;
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString InstallerLanguageName(int languageId)
{
    for (const TInstallerLanguage& language : cInstallerLanguages)
        if (language.Id == languageId)
            return QString::fromLatin1(language.Name);
    return QStringLiteral("English");
}

std::span<const TLanguageAssignment> LanguageAssignments()
{
    return cAssignments;
}

QString LanguageText(int entry, const TLanguage& language)
{
    if (language.IsLoaded())
        return language.Entry(entry);
    const auto table = BuiltInEnglishTable();
    if (entry < 0 || std::size_t(entry) >= table.size())
        return {};
    return QString::fromUtf8(table[std::size_t(entry)]);
}

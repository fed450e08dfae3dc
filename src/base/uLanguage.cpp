/*
 * Holds the user-interface texts as a list indexed by entry number, filled either from a language
 * file, one entry per line, or from the built-in English table, and reached through the single
 * instance GetLanguage returns. Each file line is trimmed and capped in length before it becomes
 * an entry. Callers read entries by index, optionally with "..." appended or with "%s"/"%d"
 * replaced by a formatter that interprets nothing else. Two static tables come with it: installer
 * language identifiers mapped to language file names, and the rows tying main-window object names
 * to caption, hint and column entries.
 */
#include "base/uLanguage.h"

#include "base/uCommandNames.h"
#include "base/uProgramText.h"

#include <QFileInfo>

namespace
{
// A language file has about 50 KB; anything far larger is not one, and is not read into memory.
constexpr qint64 cMaxLanguageFileSize = 8 * 1024 * 1024;

// One row of the installer language table: an identifier and the file name returned for it.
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
    {cmd::actViewWindow, 409},
    {"pnlExplorer", 407},
    {"pnlProject", 401},
    {"winMessages", 410},
    {cmd::actViewExplorer, 407},
    {cmd::actViewProject, 401},
    {cmd::actViewValidator, 410},
    {"ToolbarValidators", 411},
    {"menuValidators", 411},
    {"subMenuEmail", 116},
    {cmd::actProjectSave, 402, 402},
    {cmd::actProjectSaveAs, 403, 403},
    {cmd::actProjectAdd, 404, 404},
    {cmd::actProjectAddThis, 404},
    {cmd::actProjectRemove, 405, 405},
    {cmd::actSync, 236},
    {cmd::actEditRemoveSpaceLines, 412},
    {cmd::actHelpForum, 414},
    {cmd::actHelpTips, 413},
    {cmd::actFormatUT8BOM, 408},
    {cmd::actTabToTop, 331},
    {cmd::actTabToBottom, 332},
    {cmd::actWindowTileHor, 356},
    {cmd::actWindowTileVert, 357},
    {cmd::actWindowCascade, 358},
    {cmd::actWindowArrange, 359},
    {cmd::actWindowMaximizeAll, 360},
    {cmd::actWindowMinimizeAll, 361},
    {cmd::actFileClose, 220},
    {cmd::actFileCloseAll, 362},
    {cmd::actFileSaveAll, 363},
    {cmd::actHighlighter, 124, 124},
    {cmd::actFileNew, 7, 8},
    {cmd::actFileCloseAllButThis, 399},
    {cmd::actSearchReplaceInFiles, 397, -1, true},
    {"lvWindowList", 196, -1, false, TAssignmentKind::akColumn, 0},
    {"lvWindowList", 344, -1, false, TAssignmentKind::akColumn, 1},
    {"sMenuEditor", 119, 119},
    {cmd::actUpdReopen, 9},
    {cmd::actFileOpen, 10, 11},
    {cmd::actFileSave, 12, 13},
    {cmd::actFileSync, 236, 236},
    {cmd::actViewCodeFolding, 306},
    {cmd::actViewCollapseAll, 307},
    {cmd::actViewUncollapseAll, 308},
    {cmd::actFileSaveAs, 14},
    {"mnuFileExport", 15},
    {"mnuFileImport", 231},
    {cmd::actFileExportRTF, 16},
    {cmd::actFileExportHTML, 17},
    {cmd::actFileExportTEX, 18},
    {cmd::actFileImportRTF, 232},
    {cmd::actFileImportRtfText, 233},
    {cmd::actFileStat, 19, 20},
    {cmd::actFilePrintPreview, 23, 24},
    {cmd::actFilePageSetup, 25, 26},
    {cmd::actFilePrint, 27, 28},
    {cmd::actFileExit, 29},
    {cmd::actEditUndo, 30, 31},
    {cmd::actEditRedo, 32, 33},
    {cmd::actEditCut, 34, 35},
    {cmd::actEditCopy, 36, 37},
    {cmd::actEditPaste, 38, 39},
    {cmd::actEditDelete, 40, 41},
    {cmd::actEditSelectAll, 42},
    {cmd::actEditCalc, 43},
    {cmd::actEditSort, 44, 45},
    {cmd::actEditInsertCharacter, 279, -1, true},
    {cmd::actEditAutoCorrect, 50},
    {"subMenuConv", 51},
    {"subMenuInsert", 52},
    {cmd::actFormatUpperCase, 54, 55},
    {cmd::actFormatLowerCase, 56, 57},
    {cmd::actFormatTitleCase, 58, 59},
    {cmd::actFormatToggleCase, 60},
    {cmd::actFormatOptionsEditor, 376, 376},
    {cmd::actEditTabToSpace, 62, 63},
    {cmd::actEditSpaceToTabs, 64, 65},
    {cmd::actEditHTMLText, 66, 67},
    {cmd::actEditCodeCompletion, 380},
    {cmd::actEditBeautyHTML, 381},
    {cmd::actFindSearchInFiles, 382, -1, true},
    {cmd::actEditCopyAsHTML, 383},
    {cmd::actViewRuler, 384},
    {cmd::actHelpMailBug, 385},
    {cmd::actHelpMailInfo, 386},
    {cmd::actHelpMailFeatures, 387},
    {cmd::actHelpMailTip, 388},
    {cmd::actEditCTemp, 68},
    {cmd::actEditITemp, 69},
    {cmd::actEditInsertColor, 70, 71},
    {cmd::actEditInsertCurrentFileName, 72},
    {cmd::actEditDateTime, 73},
    {cmd::actEditInsertFile, 74},
    {cmd::actEditFind, 75, 76},
    {cmd::actEditFindNext, 77},
    {cmd::actEditFindPrev, 78},
    {cmd::actEditReplace, 79, 80},
    {cmd::actEditRegExpr, 81},
    {"subMenuTBM", 82},
    {"subMenuGBM", 83},
    {cmd::actEditGotoLine, 84},
    {"sMenuToolbars", 87},
    {cmd::actViewThemes, 88, -1, true},
    {"winConsole", 89},
    {cmd::actViewConsole, 89},
    {cmd::actFormatWordWrap, 90},
    {cmd::actFormatShowGutter, 91},
    {cmd::actFormatLineNum, 92},
    {cmd::actFormatSpecChar, 93},
    {cmd::actFormatAutoDown, 373},
    {cmd::actViewIncFont, 95},
    {cmd::actViewDecFont, 96},
    {cmd::actFormatAlwaysTop, 97},
    {cmd::actFormatFullScreen, 98},
    {cmd::actPrintSetup, 219},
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
    {cmd::actChangeMainToolbar, 104},
    {cmd::actChangeFormatToolbar, 105},
    {cmd::actChangeViewToolbar, 106},
    {"mnuToolbarCustom", 237},
    {cmd::actFormatScripts, 342, -1, true},
    {cmd::actFormatSpellChecker, 107},
    {cmd::actFormatColumnMode, 108},
    {"subMenuCS", 109},
    {"subMenuCharset", 110},
    {"submenuHexChar", 110},
    {"subMenuLine", 111},
    {cmd::actFormatHL, 112},
    {cmd::actFormatOptions, 113, 113},
    {"popLineBrLabel", 111},
    {"popCharLabel", 110},
    {cmd::actHelpTessary, 114},
    {cmd::actHelpWWW, 115},
    {cmd::actHelpAbout, 118},
    {cmd::actHelpOnline, 229},
    {cmd::actHelpFAQ, 228},
    {cmd::actHelpCheckNewVer, 268, -1, true},
    {cmd::actFormatResetToolbars, 222},
    {"subMenuTBM", 85, -1, false, TAssignmentKind::akBookmarkItems},
    {"subMenuGBM", 86, -1, false, TAssignmentKind::akBookmarkItems},
};

// Every code unit up to U+0020 counts as blank, so tabs, carriage returns and other control
// characters are trimmed along with spaces.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QString LanguageEntryFromLine(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // For "  Open\t\r", begin stops at 2 and end at 6, giving "Open"; an all-blank line gives an
    // empty entry.
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    // Counted in characters, so a surrogate pair is never split.
    qsizetype cut = begin;
    // Each step takes one character, two code units for a valid surrogate pair, so the result may
    // hold up to twice cMaxEntryLength UTF-16 units; a lone surrogate counts as one.
    for (int count = 0; cut < end && count < cMaxEntryLength; ++count)
        cut += (line[cut].isHighSurrogate() && cut + 1 < end && line[cut + 1].isLowSurrogate()) ? 2
                                                                                                : 1;
    return line.mid(begin, cut - begin);
}

bool TLanguage::LoadLanguageFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing path returns before the table is touched, so the previous language stays usable.
    if (path.isEmpty() || !info.isFile())
        return false;
    // From here on any failure leaves the table empty, so IsLoaded() turns false and LanguageText
    // on this table falls back to the built-in texts.
    m_entries.clear();
    m_fileName.clear();
    // Checked after clearing, so a file over 8 MiB also empties the table.
    if (info.size() > cMaxLanguageFileSize)
        return false;
    bool ok = false;
    const QStringList lines = ReadProgramTextLines(path, &ok);
    // A file of exactly 400 lines is rejected and one of 401 accepted; every line is kept, the
    // first comment line included, so entry n stays line n+1.
    if (!ok || lines.size() <= cMinLanguageFileLines)
        return false;
    m_entries.reserve(lines.size());
    for (const QString& line : lines)
        m_entries.append(LanguageEntryFromLine(line));
    // Set only after every line is stored, so FileName() is non-empty only for a fully loaded
    // file.
    m_fileName = path;
    return true;
}

// Always returns true and leaves FileName() empty, which marks the table as the built-in one.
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

// Empty for a negative index, an index at or past the end, or any index while nothing is loaded.
QString TLanguage::Entry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_entries[index];
}

// The dots are appended even to an empty entry, so an index beyond the table yields "..." alone.
QString TLanguage::EntryDots(int index) const
{
    return Entry(index) + QStringLiteral("...");
}

QString TLanguage::Format(int index, const QStringList& args) const
{
    return FormatLanguageText(Entry(index), args);
}

// A function-local static: built empty on the first call, initialized thread-safely, and shared by
// every caller for the rest of the run.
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
    // One pass over the code units, with next indexing the next argument; "%d of %s, 50%%" with
    // {"3","7"} gives "3 of 7, 50%".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c != QLatin1Char('%') || after.isNull()) {
            result += c;
        } else if (after == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if (after == QLatin1Char('s') || after == QLatin1Char('d')) {
            // A placeholder past the last argument still advances next but adds nothing, so
            // "%s-%s" with {"a"} gives "a-".
            if (next < args.size())
                result += args[next];
            ++next;
            ++i;
        } else {
            // Any other "%" is copied and the following character is handled on the next pass, so
            // "%x" stays "%x"; a "%" ending the text is copied too.
            result += c;
        }
    }
    return result;
}

QString InstallerLanguageName(int languageId)
{
    // Linear search; the first matching identifier wins, and any unlisted identifier, zero or
    // negative included, gives "English".
    for (const TInstallerLanguage& language : cInstallerLanguages)
        if (language.Id == languageId)
            return QString::fromLatin1(language.Name);
    return QStringLiteral("English");
}

std::span<const TLanguageAssignment> LanguageAssignments()
{
    // The span views a static array, valid for the whole run. A name can appear in several rows:
    // lvWindowList for columns 0 and 1, and subMenuTBM and subMenuGBM for their own caption and
    // their bookmark items, so a lookup by name alone finds only one row.
    return cAssignments;
}

QString LanguageText(int entry, const TLanguage& language)
{
    // A loaded table wins even when it is too short for entry; the result is then empty, not the
    // English text.
    if (language.IsLoaded())
        return language.Entry(entry);
    const auto table = BuiltInEnglishTable();
    // Checked before the size_t cast, so a negative entry cannot wrap into a huge index.
    if (entry < 0 || std::size_t(entry) >= table.size())
        return {};
    return QString::fromUtf8(table[std::size_t(entry)]);
}

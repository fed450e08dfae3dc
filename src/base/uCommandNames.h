/*
 * Declares one string constant for each command of the main window, grouped by where the command
 * is shown, each holding its own identifier as text, plus the accessor for names no code builds
 * yet. The arrays are C++17 inline variables, so every file that includes the header shares one
 * object per name, and a pointer to one, as the planned list keeps, stays valid for the whole run.
 * The language assignments refer to many of these constants for caption, hint and dots entries.
 * Changing a constant's text but not its identifier still compiles, yet breaks every lookup by
 * that name.
 */
#pragma once

// The name of every command of the main window. The command registry creates each action under its
// name, and the menus, toolbars, their pictures, the language assignments, shortcut schemes and
// scripts find it by that name. Each name is spelt here once; code names a command through these
// constants, so a misspelt name does not compile.
//
// The layouts list commands that later work will build; until then their items are left out.
// PlannedCommandNames() lists them, and a test resolves every name the layouts and the language
// assignments use: against the registry, else against the planned list. Building a command takes
// its name off that list.

#include <span>

namespace cmd
{
// File
inline constexpr char actFileClose[] = "actFileClose";
// Captioned by entry 362, while actFileClose uses 220 and actFileSaveAll 363.
inline constexpr char actFileCloseAll[] = "actFileCloseAll";
// Entry 399, with no hint, in the language assignments.
inline constexpr char actFileCloseAllButThis[] = "actFileCloseAllButThis";
inline constexpr char actFileExit[] = "actFileExit";
inline constexpr char actFileExportHTML[] = "actFileExportHTML";
inline constexpr char actFileExportRTF[] = "actFileExportRTF";
inline constexpr char actFileExportTEX[] = "actFileExportTEX";
// Has no row in the language assignments, so that list leaves its caption alone.
inline constexpr char actFileExtAssoc[] = "actFileExtAssoc";
// Entries 232 and 233 caption the two import commands, under the mnuFileImport submenu's entry
// 231.
inline constexpr char actFileImportRTF[] = "actFileImportRTF";
inline constexpr char actFileImportRtfText[] = "actFileImportRtfText";
// Caption entry 7 and hint entry 8; many commands here carry such a caption and hint pair.
inline constexpr char actFileNew[] = "actFileNew";
inline constexpr char actFileOpen[] = "actFileOpen";
inline constexpr char actFilePageSetup[] = "actFilePageSetup";
inline constexpr char actFilePrint[] = "actFilePrint";
inline constexpr char actFilePrintPreview[] = "actFilePrintPreview";
// Save uses entries 12 and 13, Save As only entry 14 with no hint.
inline constexpr char actFileSave[] = "actFileSave";
inline constexpr char actFileSaveAll[] = "actFileSaveAll";
inline constexpr char actFileSaveAs[] = "actFileSaveAs";
inline constexpr char actFileStat[] = "actFileStat";
// Still on the planned list, so no action exists for it yet; its assignment already reads entry
// 236 for caption and hint, the entry actSync also uses.
inline constexpr char actFileSync[] = "actFileSync";
inline constexpr char actPrintSetup[] = "actPrintSetup";
inline constexpr char actUpdReopen[] = "actUpdReopen";

// Edit
inline constexpr char actEditAutoCorrect[] = "actEditAutoCorrect";
inline constexpr char actEditBeautyHTML[] = "actEditBeautyHTML";
// Entries 68 and 69 caption actEditCTemp and actEditITemp.
inline constexpr char actEditCTemp[] = "actEditCTemp";
inline constexpr char actEditCalc[] = "actEditCalc";
inline constexpr char actEditCodeCompletion[] = "actEditCodeCompletion";
inline constexpr char actEditCopy[] = "actEditCopy";
inline constexpr char actEditCopyAsHTML[] = "actEditCopyAsHTML";
inline constexpr char actEditCut[] = "actEditCut";
inline constexpr char actEditDateTime[] = "actEditDateTime";
// Neither indent command has a row in the language assignments.
inline constexpr char actEditDecIndent[] = "actEditDecIndent";
inline constexpr char actEditDelete[] = "actEditDelete";
inline constexpr char actEditHTMLText[] = "actEditHTMLText";
inline constexpr char actEditIncIndent[] = "actEditIncIndent";
inline constexpr char actEditITemp[] = "actEditITemp";
// Its assignment sets Dots, so the caption, entry 279, is followed by "...".
inline constexpr char actEditInsertCharacter[] = "actEditInsertCharacter";
inline constexpr char actEditInsertColor[] = "actEditInsertColor";
inline constexpr char actEditInsertCurrentFileName[] = "actEditInsertCurrentFileName";
inline constexpr char actEditInsertFile[] = "actEditInsertFile";
// No row in the language assignments.
inline constexpr char actEditInsertGUID[] = "actEditInsertGUID";
inline constexpr char actEditPaste[] = "actEditPaste";
inline constexpr char actEditRedo[] = "actEditRedo";
inline constexpr char actEditRemoveSpaceLines[] = "actEditRemoveSpaceLines";
inline constexpr char actEditSelectAll[] = "actEditSelectAll";
inline constexpr char actEditSort[] = "actEditSort";
inline constexpr char actEditSpaceToTabs[] = "actEditSpaceToTabs";
inline constexpr char actEditTabToSpace[] = "actEditTabToSpace";
inline constexpr char actEditUndo[] = "actEditUndo";

// Search
inline constexpr char actEditFind[] = "actEditFind";
// Find uses entries 75 and 76; Find Next and Find Previous use 77 and 78, without hints.
inline constexpr char actEditFindNext[] = "actEditFindNext";
inline constexpr char actEditFindPrev[] = "actEditFindPrev";
inline constexpr char actEditGotoLine[] = "actEditGotoLine";
inline constexpr char actEditRegExpr[] = "actEditRegExpr";
inline constexpr char actEditReplace[] = "actEditReplace";
// Both in-files searches set Dots: entries 382 and 397 get "..." after them.
inline constexpr char actFindSearchInFiles[] = "actFindSearchInFiles";
inline constexpr char actSearchReplaceInFiles[] = "actSearchReplaceInFiles";

// View
inline constexpr char actHighlighter[] = "actHighlighter";
// No row in the language assignments, like actViewIndentGuides.
inline constexpr char actViewAsHexText[] = "actViewAsHexText";
inline constexpr char actViewCodeFolding[] = "actViewCodeFolding";
inline constexpr char actViewCollapseAll[] = "actViewCollapseAll";
// Shares entry 89 with the object named winConsole, so both read the same text.
inline constexpr char actViewConsole[] = "actViewConsole";
inline constexpr char actViewDecFont[] = "actViewDecFont";
// Each panel command shares its entry with a panel's own row: 407 with pnlExplorer, 401 with
// pnlProject, 410 with winMessages and 409 with pnlWindow.
inline constexpr char actViewExplorer[] = "actViewExplorer";
inline constexpr char actViewIncFont[] = "actViewIncFont";
inline constexpr char actViewIndentGuides[] = "actViewIndentGuides";
inline constexpr char actViewProject[] = "actViewProject";
inline constexpr char actViewRuler[] = "actViewRuler";
// Dots is set, so entry 88 is shown followed by "...".
inline constexpr char actViewThemes[] = "actViewThemes";
inline constexpr char actViewUncollapseAll[] = "actViewUncollapseAll";
inline constexpr char actViewValidator[] = "actViewValidator";
inline constexpr char actViewWindow[] = "actViewWindow";

// Format (some of them stand in the Edit, View and Search menus)
inline constexpr char actFormatAlwaysTop[] = "actFormatAlwaysTop";
inline constexpr char actFormatAutoDown[] = "actFormatAutoDown";
// No row in the language assignments, and neither do the console run and stop commands.
inline constexpr char actFormatBrack[] = "actFormatBrack";
inline constexpr char actFormatColumnMode[] = "actFormatColumnMode";
inline constexpr char actFormatFullScreen[] = "actFormatFullScreen";
inline constexpr char actFormatHL[] = "actFormatHL";
inline constexpr char actFormatLineNum[] = "actFormatLineNum";
inline constexpr char actFormatLowerCase[] = "actFormatLowerCase";
// On the planned list with actFileSync; its assignment uses entry 113 for caption and hint, while
// actFormatOptionsEditor uses 376 for both.
inline constexpr char actFormatOptions[] = "actFormatOptions";
inline constexpr char actFormatOptionsEditor[] = "actFormatOptionsEditor";
inline constexpr char actFormatResetToolbars[] = "actFormatResetToolbars";
inline constexpr char actFormatRunConsole[] = "actFormatRunConsole";
// Dots is set for entry 342.
inline constexpr char actFormatScripts[] = "actFormatScripts";
inline constexpr char actFormatShowGutter[] = "actFormatShowGutter";
inline constexpr char actFormatSpecChar[] = "actFormatSpecChar";
inline constexpr char actFormatSpellChecker[] = "actFormatSpellChecker";
inline constexpr char actFormatStopConsole[] = "actFormatStopConsole";
inline constexpr char actFormatTitleCase[] = "actFormatTitleCase";
inline constexpr char actFormatToggleCase[] = "actFormatToggleCase";
inline constexpr char actFormatUT8BOM[] = "actFormatUT8BOM";
inline constexpr char actFormatUpperCase[] = "actFormatUpperCase";
inline constexpr char actFormatWordWrap[] = "actFormatWordWrap";

// Window
inline constexpr char actWindowArrange[] = "actWindowArrange";
// The six window-arrangement commands use entries 356 to 361 in the order TileHor, TileVert,
// Cascade, Arrange, MaximizeAll, MinimizeAll, not in the order listed here.
inline constexpr char actWindowCascade[] = "actWindowCascade";
inline constexpr char actWindowMaximizeAll[] = "actWindowMaximizeAll";
inline constexpr char actWindowMinimizeAll[] = "actWindowMinimizeAll";
inline constexpr char actWindowTileHor[] = "actWindowTileHor";
inline constexpr char actWindowTileVert[] = "actWindowTileVert";

// Help
inline constexpr char actHelpAbout[] = "actHelpAbout";
// The only Help command with Dots set: entry 268 is followed by "...".
inline constexpr char actHelpCheckNewVer[] = "actHelpCheckNewVer";
inline constexpr char actHelpFAQ[] = "actHelpFAQ";
inline constexpr char actHelpForum[] = "actHelpForum";
// The four mail commands use entries 385 to 388 in the order Bug, Info, Features, Tip.
inline constexpr char actHelpMailBug[] = "actHelpMailBug";
inline constexpr char actHelpMailFeatures[] = "actHelpMailFeatures";
inline constexpr char actHelpMailInfo[] = "actHelpMailInfo";
inline constexpr char actHelpMailTip[] = "actHelpMailTip";
inline constexpr char actHelpOnline[] = "actHelpOnline";
inline constexpr char actHelpTessary[] = "actHelpTessary";
inline constexpr char actHelpTips[] = "actHelpTips";
inline constexpr char actHelpWWW[] = "actHelpWWW";

// Project
inline constexpr char actProjectAdd[] = "actProjectAdd";
// Shares caption entry 404 with actProjectAdd but, unlike it, has no hint.
inline constexpr char actProjectAddThis[] = "actProjectAddThis";
inline constexpr char actProjectNew[] = "actProjectNew";
inline constexpr char actProjectRemove[] = "actProjectRemove";
inline constexpr char actProjectSave[] = "actProjectSave";
inline constexpr char actProjectSaveAs[] = "actProjectSaveAs";
inline constexpr char actSync[] = "actSync"; // the Explorer panel's Synchronize

// Version control
inline constexpr char actSVNAbout[] = "actSVNAbout";
// None of the version-control commands has a row in the language assignments.
inline constexpr char actSVNCheckModif[] = "actSVNCheckModif";
inline constexpr char actSVNCommit[] = "actSVNCommit";
inline constexpr char actSVNDiff[] = "actSVNDiff";
inline constexpr char actSVNGraph[] = "actSVNGraph";
inline constexpr char actSVNHelp[] = "actSVNHelp";
inline constexpr char actSVNRepoBrowser[] = "actSVNRepoBrowser";
inline constexpr char actSVNRevert[] = "actSVNRevert";
inline constexpr char actSVNSettings[] = "actSVNSettings";
inline constexpr char actSVNShowLog[] = "actSVNShowLog";
inline constexpr char actSVNUpdate[] = "actSVNUpdate";

// HTML toolbar
inline constexpr char actHTMLAlignCenter[] = "actHTMLAlignCenter";
// No HTML toolbar command has a row in the language assignments.
inline constexpr char actHTMLAlignJustify[] = "actHTMLAlignJustify";
inline constexpr char actHTMLAlignLeft[] = "actHTMLAlignLeft";
inline constexpr char actHTMLAlignRight[] = "actHTMLAlignRight";
inline constexpr char actHTMLAnchor[] = "actHTMLAnchor";
inline constexpr char actHTMLBold[] = "actHTMLBold";
inline constexpr char actHTMLBrowse[] = "actHTMLBrowse";
inline constexpr char actHTMLBullets[] = "actHTMLBullets";
inline constexpr char actHTMLButton[] = "actHTMLButton";
inline constexpr char actHTMLCheckBox[] = "actHTMLCheckBox";
inline constexpr char actHTMLComment[] = "actHTMLComment";
inline constexpr char actHTMLForegroudColor[] = "actHTMLForegroudColor";
inline constexpr char actHTMLForm[] = "actHTMLForm";
inline constexpr char actHTMLHidden[] = "actHTMLHidden";
inline constexpr char actHTMLImage[] = "actHTMLImage";
inline constexpr char actHTMLImageButton[] = "actHTMLImageButton";
inline constexpr char actHTMLIndents[] = "actHTMLIndents";
inline constexpr char actHTMLItalic[] = "actHTMLItalic";
inline constexpr char actHTMLNumbering[] = "actHTMLNumbering";
inline constexpr char actHTMLPasswordField[] = "actHTMLPasswordField";
inline constexpr char actHTMLRadionButton[] = "actHTMLRadionButton";
inline constexpr char actHTMLTextArea[] = "actHTMLTextArea";
inline constexpr char actHTMLTextField[] = "actHTMLTextField";
inline constexpr char actHTMLUnderline[] = "actHTMLUnderline";

// The script slots of the commands toolbar
inline constexpr char ActComm_F1[] = "ActComm_F1";
// None of the twelve script slots has a row in the language assignments.
inline constexpr char ActComm_F2[] = "ActComm_F2";
inline constexpr char ActComm_F3[] = "ActComm_F3";
inline constexpr char ActComm_F4[] = "ActComm_F4";
inline constexpr char ActComm_F5[] = "ActComm_F5";
inline constexpr char ActComm_F6[] = "ActComm_F6";
inline constexpr char ActComm_F7[] = "ActComm_F7";
inline constexpr char ActComm_F8[] = "ActComm_F8";
inline constexpr char ActComm_F9[] = "ActComm_F9";
inline constexpr char ActComm_F10[] = "ActComm_F10";
inline constexpr char ActComm_F11[] = "ActComm_F11";
inline constexpr char ActComm_F12[] = "ActComm_F12";

// The tab strip's menu, the toolbar customizer and the keyboard
inline constexpr char actChangeFormatToolbar[] = "actChangeFormatToolbar";
// The three toolbar-change commands use entries 104, 105 and 106 in the order Main, Format, View.
inline constexpr char actChangeMainToolbar[] = "actChangeMainToolbar";
inline constexpr char actChangeViewToolbar[] = "actChangeViewToolbar";
inline constexpr char actCopyFullPath[] = "actCopyFullPath";
// actEsc, actCopyFullPath, actOpenContainFolder and actUpdateMarker have no row in the language
// assignments.
inline constexpr char actEsc[] = "actEsc";
inline constexpr char actOpenContainFolder[] = "actOpenContainFolder";
inline constexpr char actTabToBottom[] = "actTabToBottom";
// The tab-position pair uses entry 331 for top and 332 for bottom.
inline constexpr char actTabToTop[] = "actTabToTop";
inline constexpr char actUpdateMarker[] = "actUpdateMarker";
} // namespace cmd

// The commands the layouts name that no code builds yet.
std::span<const char* const> PlannedCommandNames();

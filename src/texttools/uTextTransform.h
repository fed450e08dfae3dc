#pragma once

// The commands that rewrite the text of a text page in place: case changes, tabs and spaces,
// sorting the selected lines, deleting blank lines, indenting. The text functions work on the
// page's UTF-8 bytes, so a 100 MB document is converted without a round trip through UTF-16
// where the change is byte-wise (tabs, spaces, blank lines); the page functions apply them as one
// undo step each and mark the page modified.
//
// Line breaks: the text keeps the breaks it has; lines a command adds (sorting) end with the
// page's own line-break style.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TPageSource;

enum class TCaseChange { ccUpper, ccLower, ccToggle, ccTitle };

// Upper and lower case follow the user's locale; toggle swaps the case of every letter; title
// makes the first character upper case and the rest lower case.
QString ChangeCase(const QString& text, TCaseChange change);

// Every tab becomes width spaces (a fixed count, not aligned to tab stops).
QByteArray TabsToSpaces(QByteArrayView text, int width);
// Every run of width spaces, taken from left to right without overlap, becomes one tab.
QByteArray SpacesToTabs(QByteArrayView text, int width);

struct TSortSettings {
    bool Ascending = true;
    bool CaseSensitive = false;
    bool RemoveDuplicates = false;
};
// The lines of text (split at CR LF, CR or LF) sorted with the locale's collation, each followed
// by lineBreak. Duplicates are found ignoring case; with RemoveDuplicates the first of a group of
// equal lines stays.
QString SortLines(const QString& text, const TSortSettings& settings, const QString& lineBreak);

// The text without its blank lines (those that hold nothing but blanks and control characters),
// each remaining line with its own break.
QByteArray DeleteBlankLines(QByteArrayView text);

// ---- On a text page: each is one undo step and marks the page modified.

// Upper, lower and toggle change the selection, or the word at the caret when nothing is
// selected (the caret stays); title case always changes the word at the caret.
void ChangeCaseInPage(TPageSource& page, TCaseChange change);
void TabsToSpacesInPage(TPageSource& page, int width);
void SpacesToTabsInPage(TPageSource& page, int width);
// Replaces the selection by its sorted lines. Nothing without a selection.
void SortSelectionInPage(TPageSource& page, const TSortSettings& settings);
void DeleteBlankLinesInPage(TPageSource& page);
// Indents the lines of the selection (the caret's line without one) by unit at their start, or
// takes one leading tab or blank off each of them; the lines stay selected.
void IndentLinesInPage(TPageSource& page, const QString& unit);
void UnindentLinesInPage(TPageSource& page);

// The page's line-break text for new lines: "\r\n", "\n" or "\r".
QString PageLineBreak(const TPageSource& page);
// Replaces the whole text of the page as one undo step, keeping the caret's line and column and
// the top line; says so and answers false when the editor cannot hold the new text.
bool ReplacePageText(TPageSource& page, QByteArrayView utf8);

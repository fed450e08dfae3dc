#pragma once

// The highlighted text of a text window as the print engine and the exporters take it.

#include "printing/uExporters.h"
#include "printing/uPrintEngine.h"

class TFormSource;
class TPrintOptions;

// The window's text with the style of every character as its editor shows it (the whole text
// is lexed first), the editor's font, background and tab width; the title is the page's caption.
TStyledText StyledTextOf(TFormSource& form);
// The same of the bytes from start to end only (lexed up to end).
TStyledText StyledTextOf(TFormSource& form, qint64 start, qint64 end);

// Hands the window's text to the engine: tabs become the editor's tab width in blanks, the font
// is the editor's (black when the print group's "Colors" is off), the layout, header and footer
// come from the print group, and the macros take the caption and the time now.
void PrepareFromEditor(TPrintEngine& engine, TFormSource& form, const TPrintOptions& options);

// The text as an exporter takes it: the title is the file name without its folder (the caption
// for an untitled page), the exporter's font and the window colour as background.
TStyledText ExportTextOf(TFormSource& form);
// The same of the bytes from start to end only.
TStyledText ExportTextOf(TFormSource& form, qint64 start, qint64 end);

// Copy as HTML: the selection as an HTML fragment, or without one the whole text as an HTML
// document titled with the file name, goes to the clipboard as HTML and as its source text (its
// lines each ending in CR LF). False, with the clipboard untouched, when the page's highlighting
// is switched off or there is no text.
bool CopyAsHtml(TFormSource& form);

#pragma once

// The HTML tools: tag templates put around the selection, Beautify HTML and HTML to Text (on HTML
// Tidy).

#include <QString>
#include <optional>

class TPageSource;

// Puts a template around the selection (or at the caret): the selected text goes where the
// template's "|" stands and the caret after it, nothing selected; one undo step. Line breaks in
// the template are "\r\n" and become the page's own.
void InsertTag(TPageSource& page, const QString& tagTemplate);
// As InsertTag, with the selected lines as list items: each line trimmed of blanks and control
// characters, made prefix + line + suffix, and followed by a line break.
void InsertListTag(TPageSource& page, const QString& tagTemplate, const QString& prefix,
                   const QString& suffix);
// The items InsertListTag builds from selected text.
QString ListItems(const QString& selected, const QString& prefix, const QString& suffix,
                  const QString& lineBreak);
// The attribute text of the foreground colour command: ` color="#RRGGBB"|`.
QString ColorAttributeTemplate(int red, int green, int blue);

enum class THtmlFormat {
    hfBeautify, // one element a line, indented by two blanks per nesting level
    hfText,     // the readable text of the document
};
struct THtmlResult {
    std::optional<QString> Text; // nothing when the parser gave up
    QString Error;
};
// Formats HTML with Tidy. Broken markup is repaired as well as Tidy can; a fragment (no body
// element) stays a fragment. The result's line breaks are "\n".
THtmlResult FormatHtml(const QString& html, THtmlFormat format);

// Beautify HTML and HTML to Text on a page: the selection, or the whole text without one, is
// replaced by the formatted text as one undo step, and the page shows plain text. An empty
// result changes nothing; a failure of the parser is reported and changes nothing.
bool FormatHtmlInPage(TPageSource& page, THtmlFormat format);

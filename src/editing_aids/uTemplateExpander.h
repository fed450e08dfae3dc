#pragma once

// Expanding a code template at the caret: the word before the caret names the template, the
// word is replaced by the template's body (every line after the first indented to the word's
// column), and the caret goes where the body's first "|" stood. The whole expansion is one undo
// step.

#include "options/uTemplateOptions.h"

#include <QList>
#include <QString>

class TEditorBuffer;

// The characters left of column (1-based, in characters) back to, not including, the first
// character with a code of 32 or below or one of "()[]{}.".
QString TemplateWordBefore(const QString& lineText, int column);

// The last template whose name equals word (with or without letter case); when none does and
// exactly one name begins with word, that one; else -1. Templates of the page's scheme (a
// catalogue position; -1 for none) come first: among equal names theirs wins, and a word that
// begins exactly one of their names expands it, however many of other schemes it begins.
int FindTemplate(const QList<TCodeTemplate>& templates, const QString& word, bool caseSensitive,
                 int scheme = -1);

struct TExpandedTemplate {
    QString Text;   // what replaces the word, in lineBreak's line breaks
    int Caret = -1; // characters (code points) from the start of Text; -1: after the text
};
// The body made ready for a word that starts at startColumn (1-based): lines after the first
// indented by startColumn - 1 blanks, one final line break dropped, the first "|" taken out.
TExpandedTemplate ExpandTemplateBody(const QString& body, int startColumn,
                                     const QString& lineBreak);

// Expands the template named by the word before the caret in buffer, whose caret line reads
// lineText (without its line break). False when nothing was expanded: a read-only buffer, no
// word, or no template for it.
bool ExpandTemplateAtCaret(TEditorBuffer& buffer, const QString& lineText,
                           const QList<TCodeTemplate>& templates, bool caseSensitive,
                           int scheme = -1);

// Insert Template: the selection is replaced by the template named name, expanded, and the text
// that was selected goes where the body's "|" was; the caret ends after it. One undo step.
bool InsertTemplateAtCaret(TEditorBuffer& buffer, const QList<TCodeTemplate>& templates,
                           const QString& name);

// The line break text of a buffer's style.
QString LineBreakText(const TEditorBuffer& buffer);

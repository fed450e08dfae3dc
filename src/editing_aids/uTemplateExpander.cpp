/*
 * Expands code templates in a TEditorBuffer. TemplateWordBefore finds the word left of the caret,
 * and FindTemplate picks a template for it. ExpandTemplateBody turns the template's body into the
 * text to insert, and ReplaceWord writes that text inside an undo block. Columns, word lengths and
 * caret offsets are counted in code points while QString indices are UTF-16, so IndexOfColumn and
 * CodePoints convert between the two. InsertTemplateAtCaret follows the same path with a word
 * length of 0 and puts the formerly selected text at the caret mark.
 */
#include "editing_aids/uTemplateExpander.h"

#include "platform/uEditorBuffer.h"

namespace
{
bool EndsTemplateWord(QChar c)
{
    // Spaces, control characters, brackets and "." end a template word.
    return c.unicode() <= 32 || QStringView(u"()[]{}.").contains(c);
}

// The UTF-16 index of a 1-based column counted in code points; -1 beyond the text.
qsizetype IndexOfColumn(const QString& text, int column)
{
    qsizetype index = 0;
    for (int c = 1; c < column; ++c) {
        if (index >= text.size())
            return -1;
        // For "a😀b", column 3 gives index 3, because the emoji's surrogate pair takes two units; a
        // column just past the end gives text.size().
        index += text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    }
    return index;
}

qint64 CodePoints(QStringView text)
{
    qint64 count = 0;
    for (const QChar c : text)
        count += !c.isLowSurrogate();
    return count;
}

bool ReplaceWord(TEditorBuffer& buffer, qint64 wordLength, const TExpandedTemplate& expanded,
                 const QString& afterCaret = {})
{
    const qint64 caret = buffer.SelectionStart();
    // Buffer positions are combined with code-point counts here, so the word is assumed to end at
    // the caret, wordLength positions long.
    const qint64 start = caret - wordLength;
    buffer.BeginUndoBlock();
    buffer.SetSelection(start, caret);
    buffer.ReplaceSelection(expanded.Text.toUtf8());
    // With start 10, Text "if ()" and Caret 4, the caret lands at 14; a Caret of -1 puts it after
    // the whole text.
    qint64 target = start + (expanded.Caret < 0 ? CodePoints(expanded.Text) : expanded.Caret);
    buffer.SetSelection(target, target);
    if (!afterCaret.isEmpty()) {
        // Text passed in afterCaret goes in at the caret mark, and the caret moves past it.
        buffer.ReplaceSelection(afterCaret.toUtf8());
        target += CodePoints(afterCaret);
        buffer.SetSelection(target, target);
    }
    buffer.EndUndoBlock();
    return true;
}
} // namespace

QString TemplateWordBefore(const QString& lineText, int column)
{
    const qsizetype end = IndexOfColumn(lineText, column);
    // Column 1, or a column beyond the line, yields no word.
    if (end <= 0)
        return {};
    qsizetype start = end;
    // "  foo(bar" at column 10 scans back from index 9 to the "(" and yields "bar".
    while (start > 0 && !EndsTemplateWord(lineText[start - 1]))
        --start;
    return lineText.mid(start, end - start);
}

int FindTemplate(const QList<TCodeTemplate>& templates, const QString& word, bool caseSensitive,
                 int scheme)
{
    if (word.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto ofScheme = [&](const TCodeTemplate& t) {
        // A scheme of -1 matches no template, so only the all-templates pass then applies.
        return scheme >= 0 && t.HighlighterIndex() == scheme;
    };
    int equal = -1;
    // The scan runs from the end, so of several equal names the last one wins unless a template of
    // the scheme has the name.
    for (qsizetype i = templates.size() - 1; i >= 0; --i) {
        if (templates[i].Name.compare(word, cs) != 0)
            continue;
        if (ofScheme(templates[i]))
            return int(i);
        if (equal < 0)
            equal = int(i);
    }
    if (equal >= 0)
        return equal;
    // The one name that begins with word: among the scheme's templates, else among all.
    const auto onlyBeginning = [&](bool schemeOnly) {
        int found = -1;
        for (qsizetype i = 0; i < templates.size(); ++i) {
            if ((schemeOnly && !ofScheme(templates[i])) || !templates[i].Name.startsWith(word, cs))
                continue;
            if (found >= 0)
                return -1;
            found = int(i);
        }
        return found;
    };
    // Templates "for" (scheme 2) and "foreach" (scheme 1) with word "fo": scheme 2 finds only
    // "for" and returns it, while scheme -1 finds two names and returns -1.
    const int found = scheme >= 0 ? onlyBeginning(true) : -1;
    return found >= 0 ? found : onlyBeginning(false);
}

TExpandedTemplate ExpandTemplateBody(const QString& body, int startColumn, const QString& lineBreak)
{
    QString text = body;
    // CRLF becomes LF first, so that only one kind of break is re-indented; a lone "\r" is left as
    // it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QString indent(std::max(0, startColumn - 1), u' ');
    // Body "a\n|b", startColumn 3 and "\n" give "a\n  |b", and the caret is then placed before "b"
    // at code point 4.
    text.replace(u'\n', QString(lineBreak + indent));
    TExpandedTemplate expanded;
    // Only the first "|" is removed; any later ones stay in the text.
    if (const qsizetype bar = text.indexOf(u'|'); bar >= 0) {
        text.remove(bar, 1);
        expanded.Caret = int(CodePoints(QStringView(text).left(bar)));
    }
    expanded.Text = text;
    return expanded;
}

QString LineBreakText(const TEditorBuffer& buffer)
{
    switch (buffer.LineBreakStyle()) {
    case lbDos:
        return QStringLiteral("\r\n");
    case lbMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

bool ExpandTemplateAtCaret(TEditorBuffer& buffer, const QString& lineText,
                           const QList<TCodeTemplate>& templates, bool caseSensitive, int scheme)
{
    // A selection blocks expansion, because ReplaceWord measures the word back from the selection
    // start.
    if (buffer.IsReadOnly() || templates.isEmpty() || buffer.HasSelection())
        return false;
    const int column = buffer.CaretColumn();
    const QString word = TemplateWordBefore(lineText, column);
    const int index = FindTemplate(templates, word, caseSensitive, scheme);
    if (index < 0)
        return false;
    const qint64 wordLength = CodePoints(word);
    // The word starts at column minus its length, which is the indent applied to the body's later
    // lines.
    const int startColumn = int(column - wordLength);
    return ReplaceWord(
        buffer, wordLength,
        ExpandTemplateBody(templates[index].Body, startColumn, LineBreakText(buffer)));
}

bool InsertTemplateAtCaret(TEditorBuffer& buffer, const QList<TCodeTemplate>& templates,
                           const QString& name)
{
    if (buffer.IsReadOnly())
        return false;
    int index = -1;
    // The match is exact and case-sensitive, and the last equal name wins.
    for (qsizetype i = templates.size() - 1; i >= 0 && index < 0; --i) {
        if (templates[i].Name == name)
            index = int(i);
    }
    if (index < 0)
        return false;
    // The selected text is read before the selection is touched and is re-inserted at the
    // template's caret mark.
    const QString selected = QString::fromUtf8(buffer.SelectedUtf8());
    const qint64 start = buffer.SelectionStart();
    buffer.BeginUndoBlock();
    buffer.SetSelection(start, buffer.SelectionEnd());
    buffer.ClearSelection();
    buffer.SetSelection(start, start);
    const int startColumn = buffer.CaretColumn();
    // The whole change nests inside this method's own undo block.
    ReplaceWord(buffer, 0,
                ExpandTemplateBody(templates[index].Body, startColumn, LineBreakText(buffer)),
                selected);
    buffer.EndUndoBlock();
    return true;
}

/*
 * Inserts HTML tags around the selected text of a page and reformats HTML with HTML Tidy, either
 * as re-indented HTML or as plain readable text. Tag insertion builds its text from a template in
 * which '|' marks the place of the selection, then moves the caret behind that selection.
 * FormatHtml configures a Tidy document, parses and repairs the text, and then either walks the
 * tree with TTextWriter or saves it and restores the declared charset. FormatHtmlInPage feeds it
 * the selection or the whole text and writes the result back with the page's line breaks.
 */
#include "texttools/uHtmlTools.h"

#include "base/uLanguage.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"
#include "texttools/uInsertCommands.h"
#include "texttools/uTextTransform.h"

#include <QRegularExpression>
#include <memory>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace
{

constexpr int cStrError = 150; // "Error"

// Counts code points, a surrogate pair as one, so the caret moves by the number of characters
// inserted.
qint64 CodePoints(const QString& text)
{
    qint64 count = 0;
    for (const QChar c : text)
        count += !c.isLowSurrogate();
    return count;
}

void InsertAroundSelection(TPageSource& page, QString tagTemplate, const QString& selected)
{
    TEditorBuffer& buffer = page.Buffer();
    if (buffer.IsReadOnly())
        return;
    // The template's line breaks become the page's own before anything is counted, so the caret
    // offsets match the inserted text.
    tagTemplate.replace(QStringLiteral("\r\n"), PageLineBreak(page));
    qint64 caret = buffer.SelectionStart();
    QString text;
    // With template "<b>|</b>" and selection "hi" starting at 10, the text is "<b>hi</b>" and the
    // caret lands at 10 + 3 + 2 = 15, between "hi" and "</b>". Without a '|', the selection
    // follows the whole template.
    if (const qsizetype marker = tagTemplate.indexOf(u'|'); marker >= 0) {
        text = tagTemplate.left(marker) + selected + tagTemplate.sliced(marker + 1);
        caret += CodePoints(tagTemplate.left(marker));
    } else {
        text = tagTemplate + selected;
        caret += CodePoints(tagTemplate);
    }
    page.InsertText(text);
    caret += CodePoints(selected);
    buffer.SetSelection(caret, caret);
}

// The deleter lets unique_ptr call tidyRelease on every return path of FormatHtml.
struct TTidyDocDeleter {
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using TTidyDocument = std::unique_ptr<std::remove_pointer_t<TidyDoc>, TTidyDocDeleter>;

class TTidyBuffer
{
public:
    TTidyBuffer() { tidyBufInit(&m_buffer); }
    ~TTidyBuffer() { tidyBufFree(&m_buffer); }
    TTidyBuffer(const TTidyBuffer&) = delete;
    TTidyBuffer& operator=(const TTidyBuffer&) = delete;
    // Overloading unary & makes &buffer yield the wrapped TidyBuffer*, which is what the Tidy
    // calls take.
    TidyBuffer* operator&() { return &m_buffer; }
    QString Text() const
    {
        // The bytes are read as UTF-8, the encoding FormatHtml sets on the Tidy document.
        return QString::fromUtf8(reinterpret_cast<const char*>(m_buffer.bp), m_buffer.size);
    }
    void Clear() { tidyBufClear(&m_buffer); }

private:
    TidyBuffer m_buffer{};
};

// The readable text of a document tree: blocks on lines of their own, list items marked, table
// cells separated by tabs, scripts and styles left out, blanks collapsed outside <pre>.
class TTextWriter
{
public:
    explicit TTextWriter(TidyDoc doc)
        : m_doc(doc)
    {
    }

    void Write(TidyNode node, int depth = 0)
    {
        // A document nested deeper than this is read as text up to there.
        if (depth > 400)
            return;
        // Text and CDATA are written and the root only passes on to its children; every other node
        // type is dropped together with its children.
        switch (tidyNodeGetType(node)) {
        case TidyNode_Text:
        case TidyNode_CDATA:
            WriteText(node);
            return;
        case TidyNode_Start:
        case TidyNode_StartEnd:
            break;
        case TidyNode_Root:
            WriteChildren(node, depth);
            return;
        default:
            return;
        }
        const TidyTagId id = tidyNodeGetId(node);
        switch (id) {
        case TidyTag_HEAD:
        case TidyTag_SCRIPT:
        case TidyTag_STYLE:
        case TidyTag_TITLE:
            return;
        case TidyTag_BR:
            LineBreak();
            return;
        case TidyTag_IMG:
            // An image with an alt value appears as that value in brackets, such as "[Logo]", with
            // blanks around it like a word.
            if (TidyAttr alt = tidyAttrGetById(node, TidyAttr_ALT); alt && tidyAttrValue(alt)) {
                Word(QStringLiteral("[") + QString::fromUtf8(tidyAttrValue(alt)) + u']');
            }
            return;
        case TidyTag_HR:
            EndBlock();
            m_text += QStringLiteral("----");
            EndBlock();
            return;
        case TidyTag_LI: {
            EndLine();
            // Items are indented two blanks per list level beyond the first and numbered from the
            // innermost list's counter, which advances per item. An <ol> of two items gives "1. "
            // and "2. ", and a <ul> inside the first item gives "  - ".
            m_text += QString(std::max(m_listDepth - 1, 0) * 2, u' ');
            if (!m_numbers.isEmpty() && m_numbers.back() > 0)
                m_text += QStringLiteral("%1. ").arg(m_numbers.back()++);
            else
                m_text += QStringLiteral("- ");
            m_space = false;
            WriteChildren(node, depth);
            EndLine();
            return;
        }
        case TidyTag_UL:
        case TidyTag_OL:
        case TidyTag_DIR:
        case TidyTag_MENU: {
            // A list inside a list item goes on the next lines, without blank lines around it.
            const bool nested = m_listDepth > 0;
            nested ? EndLine() : EndBlock();
            ++m_listDepth;
            // 1 starts a numbered list and 0 marks a bulleted one; the pop after the children
            // restores the enclosing list's counter.
            m_numbers.append(id == TidyTag_OL ? 1 : 0);
            WriteChildren(node, depth);
            m_numbers.removeLast();
            --m_listDepth;
            nested ? EndLine() : EndBlock();
            return;
        }
        case TidyTag_TD:
        case TidyTag_TH:
            // A cell that follows another on the same line is separated by a tab; the first cell
            // of a row, after the row's EndLine, gets none.
            if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
                m_text += u'\t';
            m_space = false;
            WriteChildren(node, depth);
            return;
        case TidyTag_TR:
            EndLine();
            WriteChildren(node, depth);
            EndLine();
            return;
        case TidyTag_PRE: {
            EndBlock();
            // This is a counter rather than a flag, so nested <pre> elements keep their text
            // verbatim until the outermost one closes.
            ++m_pre;
            WriteChildren(node, depth);
            --m_pre;
            EndBlock();
            return;
        }
        default:
            break;
        }
        // Any other element lands here: block elements get blank lines around them, and inline
        // ones such as <b> only pass their children on.
        const bool block = IsBlock(id);
        if (block)
            EndBlock();
        WriteChildren(node, depth);
        if (block)
            EndBlock();
    }

    QString Result() const
    {
        QString text = m_text;
        // Trailing blanks and line breaks are cut and exactly one line feed is added, unless
        // nothing readable remained, in which case the result is empty.
        while (text.endsWith(u'\n') || text.endsWith(u' '))
            text.chop(1);
        return text.isEmpty() ? text : text + u'\n';
    }

private:
    static bool IsBlock(TidyTagId id)
    {
        switch (id) {
        case TidyTag_P:
        case TidyTag_DIV:
        case TidyTag_H1:
        case TidyTag_H2:
        case TidyTag_H3:
        case TidyTag_H4:
        case TidyTag_H5:
        case TidyTag_H6:
        case TidyTag_TABLE:
        case TidyTag_BLOCKQUOTE:
        case TidyTag_ADDRESS:
        case TidyTag_CENTER:
        case TidyTag_DL:
        case TidyTag_DT:
        case TidyTag_DD:
        case TidyTag_FORM:
        case TidyTag_FIELDSET:
        case TidyTag_CAPTION:
        case TidyTag_SECTION:
        case TidyTag_ARTICLE:
        case TidyTag_ASIDE:
        case TidyTag_HEADER:
        case TidyTag_FOOTER:
        case TidyTag_NAV:
        case TidyTag_MAIN:
        case TidyTag_FIGURE:
        case TidyTag_FIGCAPTION:
            return true;
        default:
            return false;
        }
    }

    void WriteChildren(TidyNode node, int depth)
    {
        for (TidyNode child = tidyGetChild(node); child; child = tidyGetNext(child))
            Write(child, depth + 1);
    }

    void WriteText(TidyNode node)
    {
        TTidyBuffer value;
        if (!tidyNodeGetValue(m_doc, node, &value))
            return;
        const QString text = value.Text();
        if (m_pre > 0) {
            m_text += text;
            m_space = false;
            return;
        }
        // Outside <pre>, a run of white space becomes one blank before the next visible character.
        // No blank is added at the start or after a line break, tab or blank.
        for (const QChar c : text) {
            if (c.isSpace()) {
                m_space = true;
                continue;
            }
            if (m_space && !m_text.isEmpty() && !m_text.endsWith(u'\n') &&
                !m_text.endsWith(u'\t') && !m_text.endsWith(u' '))
                m_text += u' ';
            m_space = false;
            m_text += c;
        }
    }

    void Word(const QString& word)
    {
        if (m_space && !m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += u' ';
        m_space = true;
        m_text += word;
    }
    void LineBreak()
    {
        m_text += u'\n';
        m_space = false;
    }
    void EndLine()
    {
        if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += u'\n';
        m_space = false;
    }
    // A blank line between blocks, never two.
    void EndBlock()
    {
        EndLine();
        if (!m_text.isEmpty() && !m_text.endsWith(QStringLiteral("\n\n")))
            m_text += u'\n';
    }

    TidyDoc m_doc;
    QString m_text;
    bool m_space = false;
    int m_pre = 0;
    int m_listDepth = 0;
    QList<int> m_numbers; // per open list: the next number, 0 for a bulleted one
};

// A meta element's charset value ("windows-1251" of charset="windows-1251" or of
// content="text/html; charset=windows-1251").
const QRegularExpression& MetaCharset()
{
    // Group 1 is the "<meta ... charset=" prefix with an optional quote and group 2 is the name;
    // the match ignores case.
    static const QRegularExpression pattern(
        QStringLiteral("(<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?)([A-Za-z0-9_:.-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Tidy writes the charset of its own output into a meta element; the page keeps the one it
// declared, which is what it is saved in.
QString KeepDeclaredCharset(const QString& original, QString formatted)
{
    // Only the first charset in the original counts, and every charset value in the formatted text
    // is replaced by it. If the original declares none, the formatted text is returned unchanged.
    const QRegularExpressionMatch declared = MetaCharset().match(original);
    if (!declared.hasMatch())
        return formatted;
    const QString charset = declared.captured(2);
    QString kept;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = MetaCharset().globalMatch(formatted); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        kept += QStringView(formatted).sliced(at, match.capturedStart(2) - at);
        kept += charset;
        at = match.capturedEnd(2);
    }
    kept += QStringView(formatted).sliced(at);
    return kept;
}

} // namespace

void InsertTag(TPageSource& page, const QString& tagTemplate)
{
    InsertAroundSelection(page, tagTemplate, page.SelAvail() ? page.GetSelText() : QString());
}

QString ListItems(const QString& selected, const QString& prefix, const QString& suffix,
                  const QString& lineBreak)
{
    QString items;
    qsizetype start = 0;
    const auto addLine = [&](qsizetype end) {
        QString line = selected.mid(start, end - start);
        qsizetype first = 0;
        qsizetype last = line.size();
        // Each line loses leading and trailing characters up to and including blank, control
        // characters among them; an empty line still yields the prefix and suffix.
        while (first < last && line[first].unicode() <= ' ')
            ++first;
        while (last > first && line[last - 1].unicode() <= ' ')
            --last;
        items += prefix + line.mid(first, last - first) + suffix + lineBreak;
    };
    // \r, \n and \r\n each end a line. "a\r\n b \n" with prefix "<li>", suffix "</li>" and break
    // "\n" gives "<li>a</li>\n<li>b</li>\n"; the final break adds no empty item, because start
    // then equals the size.
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected[i] != u'\r' && selected[i] != u'\n')
            continue;
        addLine(i);
        if (selected[i] == u'\r' && i + 1 < selected.size() && selected[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < selected.size())
        addLine(selected.size());
    return items;
}

void InsertListTag(TPageSource& page, const QString& tagTemplate, const QString& prefix,
                   const QString& suffix)
{
    const QString items = page.SelAvail()
                              ? ListItems(page.GetSelText(), prefix, suffix, PageLineBreak(page))
                              : QString();
    InsertAroundSelection(page, tagTemplate, items);
}

QString ColorAttributeTemplate(int red, int green, int blue)
{
    // The marker at the end puts any selected text right after the attribute.
    return QStringLiteral(" color=\"%1\"|").arg(HtmlColorText(red, green, blue));
}

THtmlResult FormatHtml(const QString& html, THtmlFormat format)
{
    THtmlResult result;
    const TTidyDocument doc(tidyCreate());
    TTidyBuffer errors;
    tidySetErrorBuffer(doc.get(), &errors);
    tidySetCharEncoding(doc.get(), "utf8");
    // TidyForceOutput makes Tidy produce output despite errors. Wrapping is off (length 0), lines
    // end in LF, and content is indented by two spaces.
    tidyOptSetBool(doc.get(), TidyForceOutput, yes);
    tidyOptSetBool(doc.get(), TidyQuiet, yes);
    tidyOptSetBool(doc.get(), TidyShowWarnings, no);
    tidyOptSetInt(doc.get(), TidyShowErrors, 0);
    tidyOptSetBool(doc.get(), TidyMark, no);
    tidyOptSetBool(doc.get(), TidyHtmlOut, yes);
    tidyOptSetInt(doc.get(), TidyWrapLen, 0);
    tidyOptSetInt(doc.get(), TidyNewline, TidyLF);
    tidyOptSetInt(doc.get(), TidyIndentContent, TidyYesState);
    tidyOptSetInt(doc.get(), TidyIndentSpaces, 2);
    tidyOptSetInt(doc.get(), TidyBodyOnly, TidyAutoState);
    // Beautifying changes the layout only: nothing the page holds is dropped, merged, moved,
    // re-escaped or re-cased.
    tidyOptSetBool(doc.get(), TidyDropEmptyElems, no);
    tidyOptSetBool(doc.get(), TidyDropEmptyParas, no);
    tidyOptSetInt(doc.get(), TidyMergeDivs, TidyNoState);
    tidyOptSetInt(doc.get(), TidyMergeSpans, TidyNoState);
    tidyOptSetBool(doc.get(), TidyFixUri, no);
    tidyOptSetBool(doc.get(), TidyFixBackslash, no);
    tidyOptSetBool(doc.get(), TidyLowerLiterals, no);
    tidyOptSetBool(doc.get(), TidyEscapeScripts, no);
    tidyOptSetBool(doc.get(), TidyStyleTags, no);
    tidyOptSetBool(doc.get(), TidyPreserveEntities, format == THtmlFormat::hfBeautify ? yes : no);
    tidyOptSetBool(doc.get(), TidyMetaCharset, no);

    const QByteArray utf8 = html.toUtf8();
    // A negative return from parsing or repair means Tidy gave up. The error buffer's text, or a
    // fixed message if it is empty, becomes Error, and Text stays unset.
    if (tidyParseString(doc.get(), utf8.constData()) < 0 || tidyCleanAndRepair(doc.get()) < 0) {
        result.Error = errors.Text().trimmed();
        if (result.Error.isEmpty())
            result.Error = QStringLiteral("HTML Tidy could not read the text.");
        return result;
    }
    if (format == THtmlFormat::hfText) {
        TTextWriter writer(doc.get());
        writer.Write(tidyGetRoot(doc.get()));
        result.Text = writer.Result();
        return result;
    }
    TTidyBuffer output;
    if (tidySaveBuffer(doc.get(), &output) < 0) {
        result.Error = errors.Text().trimmed();
        return result;
    }
    result.Text = KeepDeclaredCharset(html, output.Text());
    return result;
}

bool FormatHtmlInPage(TPageSource& page, THtmlFormat format)
{
    if (page.GetReadOnly())
        return false;
    const bool selection = page.SelAvail();
    const THtmlResult formatted =
        FormatHtml(selection ? page.GetSelText() : page.GetText(), format);
    if (!formatted.Text) {
        const QString caption = GetLanguage().Entry(cStrError);
        ShowMessageBox(caption.isEmpty() ? QStringLiteral("Error") : caption, formatted.Error,
                       MB_OK | MB_ICONERROR);
        return false;
    }
    // An empty result, such as text mode on markup with nothing readable, leaves the page
    // unchanged and is not an error.
    if (formatted.Text->isEmpty())
        return false;
    QString text = *formatted.Text;
    // Tidy was set to LF line ends, so each \n becomes the page's line break.
    if (const QString lineBreak = PageLineBreak(page); lineBreak != QLatin1String("\n"))
        text.replace(u'\n', lineBreak);
    // Without a selection the whole text is selected, so InsertText replaces all of it.
    if (!selection)
        page.SelectAll();
    page.InsertText(text);
    page.SetHighlighter(0);
    return true;
}

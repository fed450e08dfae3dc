#include "options/wdgWebLexers.h"

#include <QSet>
#include <Qsci/qsciscintilla.h>

namespace
{
// Elements and attributes that HTML 4.01 Strict does not have. "link" and "dir" stay: each is also
// a Strict element or attribute.
constexpr char cTransitionalOnly[] =
    "applet basefont center font iframe isindex menu s strike u alink background bgcolor clear "
    "color compact face hspace language leftmargin marginheight marginwidth noshade nowrap "
    "prompt scrolling start target text topmargin vlink vspace frameborder";
// Only the Frameset DTD has these.
constexpr char cFramesetOnly[] = "frame frameset noframes noresize";
// HTML 5's elements and attributes beyond those of HTML 4.01.
constexpr char cHtml5Elements[] =
    "article aside audio bdi canvas data datalist details dialog embed figcaption figure footer "
    "header hgroup main mark meter nav output picture progress rp rt ruby search section slot "
    "source summary template time track video wbr svg math async autocomplete autofocus autoplay "
    "contenteditable controls crossorigin download draggable formaction hidden list loop max min "
    "minlength muted novalidate pattern placeholder poster preload required reversed role "
    "sandbox sizes spellcheck srcset srcdoc step translate wrap";
constexpr char cPhp5Words[] = "abstract catch clone const final implements instanceof interface "
                              "private protected public self throw try __class__ __function__ "
                              "__method__ php_eol";

QSet<QByteArray> Words(const char* text)
{
    QSet<QByteArray> words;
    for (const QByteArray& word : QByteArray(text).split(' '))
        if (!word.isEmpty())
            words.insert(word);
    return words;
}

QByteArray WithoutWords(const char* list, const QSet<QByteArray>& drop)
{
    QByteArrayList kept;
    for (const QByteArray& word : QByteArray(list).split(' '))
        if (!word.isEmpty() && !drop.contains(word))
            kept.append(word);
    return kept.join(' ');
}

// The editor keeps its own copy of the keyword lists: send the changed sets again. Scintilla then
// marks the document as needing styling from the first change, and painting restyles what shows.
void ResendKeywords(QsciLexer* lexer, std::initializer_list<int> sets)
{
    QsciScintilla* editor = lexer->editor();
    if (!editor)
        return;
    for (int set : sets) {
        const char* words = lexer->keywords(set);
        editor->SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, set - 1, words ? words : "");
    }
    editor->viewport()->update();
}
} // namespace

THtmlLexer::THtmlLexer(QObject* parent)
    : QsciLexerHTML(parent)
{
    SetVersions(6, 1);
}

const char* THtmlLexer::keywords(int set) const
{
    if (set == 1)
        return m_elements.constData();
    if (set == 5)
        return m_phpWords.constData();
    return QsciLexerHTML::keywords(set);
}

void THtmlLexer::SetVersions(int html, int php)
{
    if (html == m_html && php == m_php)
        return;
    m_html = html;
    m_php = php;
    QSet<QByteArray> drop;
    // 0 Strict, 1 Transitional, 2 Frameset; HTML 5 (6) has no presentational or frame elements.
    const bool html5 = html == 6;
    const int variant = html5 ? 0 : html % 3;
    if (variant == 0)
        drop += Words(cTransitionalOnly);
    if (variant != 2)
        drop += Words(cFramesetOnly);
    m_elements = WithoutWords(QsciLexerHTML::keywords(1), drop);
    if (html5)
        m_elements += ' ' + QByteArray(cHtml5Elements);
    m_phpWords = QByteArray(QsciLexerHTML::keywords(5));
    if (php >= 1)
        m_phpWords += ' ' + QByteArray(cPhp5Words);
    setCaseSensitiveTags(html >= 3 && !html5); // XHTML is case-sensitive
    ResendKeywords(this, {1, 5});
}

TCssLexer::TCssLexer(QObject* parent)
    : QsciLexerCSS(parent)
{
}

const char* TCssLexer::keywords(int set) const
{
    // Sets 1, 2 and 5 are the CSS 1 properties, pseudo-classes and pseudo-elements.
    if (m_css == 0 && set != 1 && set != 2 && set != 5)
        return "";
    return QsciLexerCSS::keywords(set);
}

void TCssLexer::SetCssVersion(int css)
{
    if (css == m_css)
        return;
    m_css = css;
    ResendKeywords(this, {1, 2, 3, 4, 5, 6, 7, 8});
}

TAspLexer::TAspLexer(QObject* parent)
    : QsciLexerHTML(parent)
{
}

void TAspLexer::refreshProperties()
{
    QsciLexerHTML::refreshProperties();
    // Scintilla's own default for ASP script is JavaScript; 2 is VBScript.
    emit propertyChanged("asp.default.language", "2");
}

TActionScriptLexer::TActionScriptLexer(QObject* parent)
    : QsciLexerJavaScript(parent)
{
}

const char* TActionScriptLexer::language() const
{
    return "ActionScript";
}

const char* TActionScriptLexer::keywords(int set) const
{
    if (set == 1)
        return "as break case catch class const continue default delete do dynamic each else "
               "extends false final finally for function get if implements import in include "
               "instanceof interface internal is namespace native new null override package "
               "private protected public return set static super switch this throw true try "
               "typeof use var void while with";
    if (set == 2)
        return "Array Boolean Class Date Error Function int Math MovieClip Number Object RegExp "
               "Sprite String uint XML XMLList trace";
    return QsciLexerJavaScript::keywords(set);
}

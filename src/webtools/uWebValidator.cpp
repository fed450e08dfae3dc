/*
 * Checks HTML, PHP, XML, WML, CSS and JavaScript text with a hand-written scanner and reports each
 * problem with its line and column. ValidateWebText wraps the UTF-8 bytes in a TWebScanner, whose
 * Run picks markup, style-sheet or code scanning by document kind. Markup scanning hands script
 * and style element contents, PHP blocks and style attributes to the code and CSS scanners on the
 * same text. Every finding goes through Report as a byte offset and length, up to cMaxWebProblems
 * of them. Resolve then sorts the findings by offset and converts them to lines and columns in one
 * pass. WebMessageRows formats each problem as a message row.
 */
#include "webtools/uWebValidator.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool IsSpace(char c)
{
    // ASCII blanks only; bytes of 0x80 and above never count, so a UTF-8 no-break space is not a
    // blank.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsNonAscii(char c)
{
    // Every byte of a multi-byte UTF-8 character is at least 0x80, so names with accented letters
    // are read whole.
    return static_cast<unsigned char>(c) >= 0x80;
}
// Characters of tag and attribute names in markup.
bool IsNameChar(char c)
{
    // ':' and '.' let namespaced names such as "xlink:href" read as one name.
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == ':' || c == '.' ||
           IsNonAscii(c);
}
// Characters of CSS identifiers and of script words.
bool IsIdentChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || IsNonAscii(c);
}
bool IsWordStart(char c)
{
    // A digit cannot start a word, so "2x" is a number followed by the word "x".
    return IsLetter(c) || c == '_' || c == '$' || IsNonAscii(c);
}
bool IsWordChar(char c)
{
    return IsWordStart(c) || IsDigit(c);
}

std::string Lower(std::string_view text)
{
    // Folds only ASCII letters; bytes of 0x80 and above pass unchanged.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool HasUpper(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
    // Tested first so the loop never reads past the text. Only the text side is folded, so prefix
    // must already be lower case: "<?PHP" with at 2 and prefix "php" matches.
    if (at + prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Keeps a view over the caller's text without owning it, the document kind and versions, the
// findings gathered so far, and how deep the scan is inside svg or math. Run appends to m_raw
// without clearing it.
class TWebScanner
{
public:
    TWebScanner(std::string_view text, TWebDocument document, const TWebVersionChoice& versions)
        : m_text(text)
        , m_document(document)
        , m_versions(versions)
    {
    }

    QList<TWebProblem> Run()
    {
        switch (m_document) {
        case TWebDocument::wdCss:
            // Depth 0, so a stray "}" is reported instead of ending the scan.
            ScanStyleSheet(0, m_text.size(), 0);
            break;
        case TWebDocument::wdJavaScript:
            ScanScript(0, m_text.size());
            break;
        // HTML, PHP, XML and WML all go through markup scanning.
        default:
            ScanMarkup();
            break;
        }
        return Resolve();
    }

private:
    // A finding before Resolve: a byte offset and length into m_text.
    struct TRaw {
        TWebProblemKind Kind;
        size_t Offset;
        size_t Length;
    };

    // A token is shown up to the end of its line at most: a row is one line.
    void Report(TWebProblemKind kind, size_t offset, size_t length)
    {
        // Findings past the cap are dropped, and so is any offset at or past the end of the text.
        if (m_raw.size() >= size_t(cMaxWebProblems) || offset >= m_text.size())
            return;
        length = std::min(length, m_text.size() - offset);
        // A token is cut at its first line break: "ab\ncd" at offset 0 with length 5 keeps length
        // 2.
        length = std::min(length, LineEnd(offset, offset + length) - offset);
        m_raw.push_back({kind, offset, length});
    }
    // The scanning loops test this so they stop once no further finding can be kept.
    bool Full() const { return m_raw.size() >= size_t(cMaxWebProblems); }

    // Lines and columns for the problems, in one pass over the text.
    QList<TWebProblem> Resolve() const
    {
        // Findings arrive out of order: an unclosed bracket is reported at the end of a script
        // with its earlier opening offset. The stable sort keeps report order for equal offsets.
        std::vector<TRaw> raw = m_raw;
        std::stable_sort(raw.begin(), raw.end(),
                         [](const TRaw& a, const TRaw& b) { return a.Offset < b.Offset; });
        QList<TWebProblem> problems;
        problems.reserve(qsizetype(raw.size()));
        size_t pos = 0;
        int line = 1;
        int column = 1;
        for (const TRaw& r : raw) {
            // Line breaks: CR LF, LF and a lone CR each end a line; columns count characters.
            while (pos < r.Offset) {
                const char c = m_text[pos++];
                // A CR counts as a break only when no LF follows it; in CR LF, the LF does the
                // counting.
                if (c == '\n' || (c == '\r' && (pos >= m_text.size() || m_text[pos] != '\n'))) {
                    ++line;
                    column = 1;
                } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                    ++column;
                }
            }
            TWebProblem problem;
            problem.Kind = r.Kind;
            problem.Line = line;
            problem.Column = column;
            problem.Text = QString::fromUtf8(m_text.substr(r.Offset, r.Length));
            problems.append(problem);
        }
        return problems;
    }

    size_t Find(std::string_view what, size_t from, size_t end) const
    {
        // Truncating at end keeps matches inside [from, end). A miss returns end, not npos, so
        // callers compare with end.
        const size_t found = m_text.substr(0, end).find(what, from);
        return found == std::string_view::npos ? end : found;
    }
    size_t FindNoCase(std::string_view lowerWhat, size_t from, size_t end) const
    {
        for (size_t pos = from; pos < end; ++pos) {
            // The first character is matched exactly by memchr, so it should be one without case,
            // as '<' in "</script". lowerWhat must be lower case and not empty.
            const void* next = std::memchr(m_text.data() + pos, lowerWhat[0], end - pos);
            if (!next)
                return end;
            pos = size_t(static_cast<const char*>(next) - m_text.data());
            // The truncated view keeps a match from running past end; on a miss the loop goes on
            // one byte later.
            if (StartsWithNoCase(m_text.substr(0, end), pos, lowerWhat))
                return pos;
        }
        return end;
    }
    size_t SkipSpaces(size_t pos, size_t end) const
    {
        while (pos < end && IsSpace(m_text[pos]))
            ++pos;
        return pos;
    }
    size_t LineEnd(size_t pos, size_t end) const
    {
        // Stops before CR or LF; returns end when the stretch has no line break.
        while (pos < end && m_text[pos] != '\n' && m_text[pos] != '\r')
            ++pos;
        return pos;
    }
    bool At(size_t pos, std::string_view what) const
    {
        // pos must not exceed the text size, since substr throws beyond it. A shorter tail simply
        // compares unequal.
        return m_text.substr(pos, what.size()) == what;
    }

    // ---- markup

    bool IsXmlLike() const
    {
        // XHTML rules also apply to HTML and PHP when the chosen HTML version passes IsXhtml.
        return m_document == TWebDocument::wdXml || m_document == TWebDocument::wdWml ||
               (IsMarkupHtml() && IsXhtml(m_versions.Html));
    }
    bool IsMarkupHtml() const
    {
        return m_document == TWebDocument::wdHtml || m_document == TWebDocument::wdPhp;
    }
    // XML has no fixed vocabulary, and names inside svg or math belong to other vocabularies, so
    // neither is looked up.
    bool ChecksNames() const { return m_document != TWebDocument::wdXml && m_foreignDepth == 0; }

    bool KnownTag(std::string_view name) const
    {
        // XHTML and WML are case-sensitive: their names are lower case.
        if (IsXmlLike() && HasUpper(name))
            return false;
        // The tables are looked up in lower case, so plain HTML accepts "DIV" as "div".
        const std::string lower = Lower(name);
        return m_document == TWebDocument::wdWml ? IsWmlTag(lower, m_versions.Wml)
                                                 : IsHtmlTag(lower, m_versions.Html);
    }
    bool KnownAttribute(std::string_view name) const
    {
        if (IsXmlLike() && HasUpper(name))
            return false;
        const std::string lower = Lower(name);
        if (lower.starts_with("xmlns:"))
            return IsXmlLike() || m_versions.Html == hvHtml5;
        return m_document == TWebDocument::wdWml ? IsWmlAttribute(lower, m_versions.Wml)
                                                 : IsHtmlAttribute(lower, m_versions.Html);
    }

    void ScanMarkup()
    {
        const size_t end = m_text.size();
        size_t pos = 0;
        while (pos < end && !Full()) {
            // Jumps from one "<" to the next, so the text between tags is never checked. Each item
            // returns a position after pos, so the loop always advances.
            const void* next = std::memchr(m_text.data() + pos, '<', end - pos);
            if (!next)
                break;
            pos = size_t(static_cast<const char*>(next) - m_text.data());
            pos = ScanMarkupItem(pos, end);
        }
    }

    // The item at pos, which is "<"; returns where the text goes on.
    size_t ScanMarkupItem(size_t pos, size_t end)
    {
        // "<!--" and "<![CDATA[" are tested before the general "<!" so they are not read as
        // declarations. An unclosed one reports its opener and skips to the end of the text.
        if (At(pos, "<!--")) {
            const size_t close = Find("-->", pos + 4, end);
            if (close == end)
                Report(wpMarkupError, pos, 4);
            return std::min(end, close + 3);
        }
        if (At(pos, "<![CDATA[")) {
            const size_t close = Find("]]>", pos + 9, end);
            if (close == end)
                Report(wpMarkupError, pos, 9);
            return std::min(end, close + 3);
        }
        if (At(pos, "<!")) {
            const size_t close = Find(">", pos + 2, end);
            if (close == end)
                Report(wpMarkupError, pos, 2);
            return std::min(end, close + 1);
        }
        if (At(pos, "<?")) {
            // In XML and WML, any "<?" is a processing instruction, and so is "<?xml" anywhere.
            // Everything else is PHP: "<?php", "<?=" or a bare "<?", as in "<?= $x ?>", whose code
            // starts after "=".
            if (m_document == TWebDocument::wdXml || m_document == TWebDocument::wdWml ||
                StartsWithNoCase(m_text, pos + 2, "xml")) {
                const size_t close = Find("?>", pos + 2, end);
                if (close == end)
                    Report(wpMarkupError, pos, 2);
                return std::min(end, close + 2);
            }
            size_t start = pos + 2;
            if (StartsWithNoCase(m_text, start, "php"))
                start += 3;
            else if (At(start, "="))
                start += 1;
            return ScanPhp(start, end);
        }
        if (At(pos, "<%")) {
            // "<%" blocks are skipped unchecked, even when unclosed.
            const size_t close = Find("%>", pos + 2, end);
            return std::min(end, close + 2);
        }
        if (At(pos, "</"))
            return ScanClosingTag(pos, end);
        // A start tag needs a letter or non-ASCII byte right after "<". "< " or "<3" is reported
        // as a one-character token.
        if (pos + 1 < end && (IsLetter(m_text[pos + 1]) || IsNonAscii(m_text[pos + 1])))
            return ScanTag(pos, end);
        Report(wpMarkupError, pos, 1);
        return pos + 1;
    }

    size_t ReadName(size_t pos, size_t end) const
    {
        while (pos < end && IsNameChar(m_text[pos]))
            ++pos;
        return pos;
    }

    size_t ScanClosingTag(size_t pos, size_t end)
    {
        const size_t nameStart = pos + 2;
        const size_t nameEnd = ReadName(nameStart, end);
        if (nameEnd == nameStart) {
            // "</>" or "</ " reports "</" and goes on after it.
            Report(wpMarkupError, pos, 2);
            return nameStart;
        }
        const std::string_view name = m_text.substr(nameStart, nameEnd - nameStart);
        const std::string lower = Lower(name);
        // A closing svg or math leaves one level of foreign content, and its own name is not
        // looked up.
        if (m_foreignDepth > 0 && (lower == "svg" || lower == "math"))
            --m_foreignDepth;
        else if (ChecksNames() && !KnownTag(name))
            Report(wpInvalidTag, nameStart, name.size());
        size_t at = SkipSpaces(nameEnd, end);
        if (at < end && m_text[at] == '>')
            return at + 1;
        // Anything else before the ">" is a stray token.
        const size_t close = Find(">", at, end);
        // The stray stretch ends at the first ">" or "<". "</p x>" reports "x" and resumes after
        // ">"; "</p x<b>" resumes at "<b>".
        const size_t stray = std::min(close, std::min(end, Find("<", at, end)));
        Report(wpMarkupError, at, std::max<size_t>(1, stray - at));
        return stray < end && m_text[stray] == '>' ? stray + 1 : std::max(stray, at + 1);
    }

    size_t ScanTag(size_t pos, size_t end)
    {
        const size_t nameStart = pos + 1;
        const size_t nameEnd = ReadName(nameStart, end);
        const std::string_view name = m_text.substr(nameStart, nameEnd - nameStart);
        const std::string lower = Lower(name);
        if (ChecksNames() && !KnownTag(name))
            Report(wpInvalidTag, nameStart, name.size());
        const bool html = IsMarkupHtml();
        const bool foreignRoot = html && (lower == "svg" || lower == "math");
        // Raised before the attributes are read, so svg's and math's own attributes are not
        // checked as HTML.
        if (foreignRoot)
            ++m_foreignDepth; // the root's own attributes are of its vocabulary too
        size_t at = nameEnd;
        bool selfClosed = false;
        for (;;) {
            at = SkipSpaces(at, end);
            if (at >= end) {
                // The text ended inside the tag: "<name" is reported.
                Report(wpMarkupError, pos, nameEnd - pos);
                return end;
            }
            const char c = m_text[at];
            if (c == '>') {
                ++at;
                break;
            }
            if (c == '/' && at + 1 < end && m_text[at + 1] == '>') {
                selfClosed = true;
                at += 2;
                break;
            }
            if (c == '<') {
                // The tag was never closed; the next one begins here.
                Report(wpMarkupError, pos, nameEnd - pos);
                if (foreignRoot)
                    --m_foreignDepth;
                return at;
            }
            at = ScanAttribute(at, end);
        }
        // Only HTML and PHP treat script and style as raw text; a self-closed one has no content.
        // The contents run to the first "</script" or "</style", in any case, or to the end of the
        // text.
        if (html && !selfClosed && (lower == "script" || lower == "style")) {
            const std::string closing = "</" + lower;
            const size_t close = FindNoCase(closing, at, end);
            if (lower == "script")
                ScanScript(at, close);
            else
                ScanStyleSheet(at, close, 0);
            // The closing tag is left for the next item, which reads it as an ordinary closing
            // tag.
            return close;
        }
        if (foreignRoot && selfClosed)
            --m_foreignDepth;
        return at;
    }

    size_t ScanAttribute(size_t at, size_t end)
    {
        const size_t nameStart = at;
        // A name runs until a blank, "=", ">", "<", a quote or "/>"; a "/" not followed by ">"
        // stays inside the name.
        while (at < end && !IsSpace(m_text[at]) && m_text[at] != '=' && m_text[at] != '>' &&
               m_text[at] != '<' && m_text[at] != '"' && m_text[at] != '\'' &&
               !(m_text[at] == '/' && at + 1 < end && m_text[at + 1] == '>'))
            ++at;
        if (at == nameStart) {
            // A quote, "=" or "/" where a name belongs.
            Report(wpMarkupError, at, 1);
            return at + 1;
        }
        const std::string_view name = m_text.substr(nameStart, at - nameStart);
        bool validName = true;
        // The stretch may hold characters no name allows, as in "a!b"; such a name is reported
        // whole and not looked up.
        for (const char c : name)
            validName = validName && IsNameChar(c);
        if (!validName)
            Report(wpMarkupError, nameStart, name.size());
        else if (ChecksNames() && !KnownAttribute(name))
            Report(wpInvalidAttribute, nameStart, name.size());
        const size_t afterName = at;
        at = SkipSpaces(at, end);
        if (at >= end || m_text[at] != '=') {
            // XML knows no attribute without a value.
            if (IsXmlLike())
                Report(wpMarkupError, nameStart, name.size());
            // An attribute without "=" is a bare name. afterName is returned so ScanTag skips the
            // blanks again.
            return afterName;
        }
        at = SkipSpaces(at + 1, end);
        // "=" at the very end of the text: there is no value to read.
        if (at >= end)
            return at;
        const char quote = m_text[at];
        if (quote == '"' || quote == '\'') {
            // The value ends at the same quote character; the other quote may appear inside, and
            // there are no escapes. An unclosed quote is reported and the rest of the text is
            // consumed.
            const size_t close = Find(std::string_view(&quote, 1), at + 1, end);
            if (close == end) {
                Report(wpMarkupError, at, 1);
                return end;
            }
            if (IsMarkupHtml() && m_foreignDepth == 0 && Lower(name) == "style")
                ScanDeclarations(at + 1, close);
            return close + 1;
        }
        const size_t valueStart = at;
        // An unquoted value ends at a blank, ">" or "<", so in "a=b/>" the value is "b/".
        while (at < end && !IsSpace(m_text[at]) && m_text[at] != '>' && m_text[at] != '<')
            ++at;
        // XML-like documents need quotes, so an unquoted value is reported whole.
        if (IsXmlLike() && at > valueStart)
            Report(wpMarkupError, valueStart, at - valueStart);
        else if (IsMarkupHtml() && m_foreignDepth == 0 && Lower(name) == "style")
            ScanDeclarations(valueStart, at);
        return at;
    }

    // ---- style sheets

    // Skips blanks, comments and the markup comment delimiters a style or script element may
    // wrap its text in.
    size_t SkipCssSpace(size_t pos, size_t end)
    {
        for (;;) {
            pos = SkipSpaces(pos, end);
            // At looks at the whole text, so each size test keeps a delimiter from being skipped
            // when it reaches past end.
            if (At(pos, "/*") && pos + 2 <= end) {
                const size_t close = Find("*/", pos + 2, end);
                if (close == end) {
                    Report(wpCssError, pos, 2);
                    return end;
                }
                pos = close + 2;
            } else if (At(pos, "<!--") && pos + 4 <= end) {
                pos += 4;
            } else if (At(pos, "-->") && pos + 3 <= end) {
                pos += 3;
            } else if (At(pos, "<![CDATA[") && pos + 9 <= end) {
                pos += 9;
            } else if (At(pos, "]]>") && pos + 3 <= end) {
                pos += 3;
            } else {
                return pos;
            }
        }
    }

    // The end of a CSS stretch that stops at one of stops at bracket depth 0, passing over
    // strings, comments and brackets.
    size_t CssStretchEnd(size_t pos, size_t end, std::string_view stops)
    {
        int depth = 0;
        while (pos < end) {
            const char c = m_text[pos];
            // Stops only at depth 0, so "url(a;b);" stops at the second ';'. Unmatched closing
            // brackets are ignored, so depth never goes below 0.
            if (depth == 0 && stops.find(c) != std::string_view::npos)
                return pos;
            if (c == '"' || c == '\'') {
                size_t at = pos + 1;
                // A backslash skips the next byte; a line break ends an unterminated string. The
                // quote is then reported and scanning resumes at the break.
                while (at < end && m_text[at] != c && m_text[at] != '\n') {
                    if (m_text[at] == '\\')
                        ++at;
                    ++at;
                }
                if (at >= end || m_text[at] != c) {
                    Report(wpCssError, pos, 1);
                    pos = at;
                    continue;
                }
                pos = at + 1;
                continue;
            }
            if (c == '/' && pos + 1 < end && m_text[pos + 1] == '*') {
                const size_t close = Find("*/", pos + 2, end);
                // An unclosed comment runs to end.
                pos = std::min(end, close + 2);
                continue;
            }
            if (c == '(' || c == '[')
                ++depth;
            else if ((c == ')' || c == ']') && depth > 0)
                --depth;
            ++pos;
        }
        return end;
    }

    // Rules and at-rules up to end, or to the "}" that closes a nested block (depth > 0), whose
    // position is returned.
    size_t ScanStyleSheet(size_t pos, size_t end, int depth, bool keyframes = false)
    {
        while (!Full()) {
            pos = SkipCssSpace(pos, end);
            if (pos >= end)
                return end;
            const char c = m_text[pos];
            // At depth above 0, the "}" closes the block and is left for ScanAtRule to consume. At
            // the top it is a stray and is reported.
            if (c == '}') {
                if (depth > 0)
                    return pos;
                Report(wpCssError, pos, 1);
                ++pos;
                continue;
            }
            if (c == ';') {
                ++pos;
                continue;
            }
            if (c == '@') {
                pos = ScanAtRule(pos, end, depth);
                continue;
            }
            const size_t selectorEnd = CssStretchEnd(pos, end, "{;}");
            // Ends at ';', '}' or the end, without a block.
            if (selectorEnd >= end || m_text[selectorEnd] != '{') {
                // A selector without its block.
                size_t last = selectorEnd;
                while (last > pos && IsSpace(m_text[last - 1]))
                    --last;
                // Reports the selector without its trailing blanks: "a b;" reports "a b" and goes
                // on after ';'.
                Report(wpCssError, pos, std::max<size_t>(1, last - pos));
                pos =
                    selectorEnd < end && m_text[selectorEnd] == ';' ? selectorEnd + 1 : selectorEnd;
                // At the top a stray "}" is skipped too; inside a block it is left to end that
                // block.
                if (pos < end && m_text[pos] == '}' && depth == 0)
                    ++pos;
                continue;
            }
            // Keyframe selectors such as "from" or "50%" are not checked as selectors.
            if (!keyframes)
                CheckSelector(pos, selectorEnd);
            pos = ScanDeclarations(selectorEnd + 1, end);
            if (pos < end && m_text[pos] == '}')
                ++pos;
        }
        return end;
    }

    size_t ScanAtRule(size_t pos, size_t end, int depth)
    {
        size_t at = pos + 1;
        while (at < end && IsIdentChar(m_text[at]))
            ++at;
        // "@MEDIA screen" gives the name "media"; an unknown name is reported with its "@".
        const std::string name = Lower(m_text.substr(pos + 1, at - pos - 1));
        if (!IsCssAtRule(name, m_versions.Css))
            Report(wpCssError, pos, at - pos);
        const size_t preludeEnd = CssStretchEnd(at, end, "{;}");
        if (preludeEnd >= end)
            return end;
        if (m_text[preludeEnd] != '{')
            return m_text[preludeEnd] == ';' ? preludeEnd + 1 : preludeEnd;
        const bool keyframes = name.ends_with("keyframes");
        // Group rules hold rules, and other at-rules hold declarations. ends_with also covers
        // prefixed names such as "-webkit-keyframes" and "-moz-document".
        const bool nested = keyframes || name == "media" || name == "supports" ||
                            name == "document" || name == "layer" || name == "container" ||
                            name.ends_with("-document");
        size_t close = nested ? ScanStyleSheet(preludeEnd + 1, end, depth + 1, keyframes)
                              : ScanDeclarations(preludeEnd + 1, end);
        // Steps past the block's "}"; a block closed by the end of the text returns end.
        return close < end ? close + 1 : end;
    }

    void CheckSelector(size_t pos, size_t end)
    {
        // True at the start and after a combinator, comma or "(", where a bare identifier must be
        // a tag name. In "a.b c", both "a" and "c" are looked up as tags.
        bool compoundStart = true;
        while (pos < end && !Full()) {
            const char c = m_text[pos];
            if (IsSpace(c) || c == '>' || c == '+' || c == '~' || c == ',' || c == '(') {
                compoundStart = true;
                ++pos;
                continue;
            }
            if (c == '/' && pos + 1 < end && m_text[pos + 1] == '*') {
                pos = std::min(end, Find("*/", pos + 2, end) + 2);
                continue;
            }
            if (c == '*' || c == '&' || c == ')' || c == '|') {
                compoundStart = false;
                ++pos;
                continue;
            }
            if (c == '.' || c == '#') {
                size_t at = pos + 1;
                // A backslash escape takes two bytes. An empty name, as the '.' in "a. b", is
                // reported.
                while (at < end && (IsIdentChar(m_text[at]) || m_text[at] == '\\'))
                    at += m_text[at] == '\\' ? 2 : 1;
                if (at == pos + 1)
                    Report(wpInvalidSelector, pos, 1);
                pos = at;
                compoundStart = false;
                continue;
            }
            if (c == '[') {
                // An attribute selector is skipped whole to its "]".
                pos = std::min(end, CssStretchEnd(pos + 1, end, "]") + 1);
                compoundStart = false;
                continue;
            }
            if (c == ':') {
                size_t at = pos + 1;
                // "::" marks a pseudo-element; both forms are looked up by the name after the
                // colons.
                if (at < end && m_text[at] == ':')
                    ++at;
                const size_t nameStart = at;
                while (at < end && IsIdentChar(m_text[at]))
                    ++at;
                const std::string name = Lower(m_text.substr(nameStart, at - nameStart));
                if (name.empty() || !IsCssPseudo(name, m_versions.Css))
                    Report(wpInvalidSelector, pos, std::max<size_t>(1, at - pos));
                // Arguments of other functional pseudo-classes, such as the "2n+1" of nth-child,
                // are skipped unchecked.
                if (at < end && m_text[at] == '(') {
                    const size_t close = CssStretchEnd(at + 1, end, ")");
                    // Selector lists inside :not(), :is(), :where() and :has().
                    if (name == "not" || name == "is" || name == "where" || name == "has" ||
                        name == "host" || name == "host-context" || name == "slotted")
                        CheckSelector(at + 1, close);
                    at = std::min(end, close + 1);
                }
                pos = at;
                compoundStart = false;
                continue;
            }
            if (IsIdentChar(c) || c == '\\') {
                size_t at = pos;
                while (at < end && IsIdentChar(m_text[at]))
                    ++at;
                const std::string_view name = m_text.substr(pos, at - pos);
                // A backslash that starts no identifier characters leaves at == pos and is
                // reported alone.
                if (at == pos) {
                    Report(wpInvalidSelector, pos, 1);
                    pos = at + 1;
                    continue;
                }
                // A leading digit ("1a") or an identifier glued onto a compound ("#x" followed by
                // ")y") is always reported. Only a name at a compound start is looked up as a tag.
                const bool percentage = IsDigit(name[0]);
                // XML allows any tag name, so type selectors are not looked up there.
                if (compoundStart && !percentage && m_document != TWebDocument::wdXml) {
                    const std::string lower = Lower(name);
                    const bool known = m_document == TWebDocument::wdWml
                                           ? IsWmlTag(lower, m_versions.Wml)
                                           : IsHtmlTag(lower, m_versions.Html);
                    if (!known)
                        Report(wpInvalidSelector, pos, name.size());
                } else if (!compoundStart || percentage) {
                    Report(wpInvalidSelector, pos, name.size());
                }
                pos = at;
                compoundStart = false;
                continue;
            }
            // Any other character, such as '!' or '{', is a stray.
            Report(wpCssError, pos, 1);
            ++pos;
        }
    }

    // Declarations up to end or the "}" at depth 0, whose position is returned.
    size_t ScanDeclarations(size_t pos, size_t end)
    {
        while (!Full()) {
            pos = SkipCssSpace(pos, end);
            if (pos >= end)
                return end;
            const char c = m_text[pos];
            if (c == '}')
                return pos;
            if (c == ';') {
                ++pos;
                continue;
            }
            size_t at = pos;
            while (at < end && IsIdentChar(m_text[at]))
                ++at;
            if (at == pos) {
                // A nested rule is no declaration: skip it whole.
                const size_t stop = CssStretchEnd(pos, end, ";{}");
                Report(wpCssError, pos, 1);
                pos = stop;
                if (pos < end && m_text[pos] == '{') {
                    const size_t close = CssStretchEnd(pos + 1, end, "}");
                    pos = std::min(end, close + 1);
                }
                continue;
            }
            const std::string_view property = m_text.substr(pos, at - pos);
            const size_t colon = SkipCssSpace(at, end);
            // "color red;" has no colon: the property is reported and scanning resumes at the ';'
            // or '}'.
            if (colon >= end || m_text[colon] != ':') {
                Report(wpCssError, pos, property.size());
                pos = CssStretchEnd(colon, end, ";}");
                continue;
            }
            const std::string lowerProperty = Lower(property);
            if (!IsCssProperty(lowerProperty, m_versions.Css))
                Report(wpInvalidProperty, pos, property.size());
            const size_t valueStart = colon + 1;
            const size_t valueEnd = CssStretchEnd(valueStart, end, ";}");
            // Custom properties ("--x") may hold anything, so their values are not checked.
            if (!lowerProperty.starts_with("--"))
                CheckValue(lowerProperty, valueStart, valueEnd);
            // valueEnd sits on ';' or '}', which the loop handles next.
            pos = valueEnd;
        }
        return end;
    }

    void CheckValue(const std::string& property, size_t pos, size_t end)
    {
        // The whole value, less "!important", when it is one word.
        size_t first = SkipSpaces(pos, end);
        size_t last = end;
        while (last > first && IsSpace(m_text[last - 1]))
            --last;
        std::string_view value = m_text.substr(first, last - first);
        if (const size_t bang = value.find('!'); bang != std::string_view::npos) {
            // Any "!" clause without "important" is reported from the '!' to the end of the value:
            // "red !importnat" reports "!importnat".
            if (Lower(value.substr(bang)).find("important") == std::string::npos)
                Report(wpCssError, first + bang, value.size() - bang);
            value = value.substr(0, bang);
            while (!value.empty() && IsSpace(value.back()))
                value.remove_suffix(1);
        }
        if (value.empty()) {
            // Empty, as in "color:;", reports the byte before the value, which is the colon.
            Report(wpCssError, pos > 0 ? pos - 1 : pos, 1);
            return;
        }
        // One keyword only: identifier characters not starting with a digit or '-'. It is checked
        // only for properties that have a keyword list, so "display: blok" is reported.
        const bool oneWord = std::all_of(value.begin(), value.end(), IsIdentChar) &&
                             !IsDigit(value[0]) && value[0] != '-';
        if (oneWord && HasCssKeywordList(property, m_versions.Css) &&
            !IsCssKeyword(property, Lower(value), m_versions.Css)) {
            Report(wpInvalidValue, first, value.size());
            return;
        }
        // Units of numbers and the digits of hexadecimal colours.
        size_t at = first;
        const size_t stop = first + value.size();
        while (at < stop) {
            const char c = m_text[at];
            if (c == '"' || c == '\'') {
                // Strings and url(...) are skipped to their closing quote or ')', or to the end of
                // the value.
                const size_t close = m_text.substr(0, stop).find(c, at + 1);
                at = close == std::string_view::npos ? stop : close + 1;
            } else if (StartsWithNoCase(m_text, at, "url(")) {
                const size_t close = m_text.substr(0, stop).find(')', at);
                at = close == std::string_view::npos ? stop : close + 1;
            } else if (c == '#') {
                size_t digits = at + 1;
                while (digits < stop && IsIdentChar(m_text[digits]))
                    ++digits;
                const size_t count = digits - at - 1;
                bool hex = count > 0;
                for (size_t i = at + 1; i < digits; ++i)
                    hex = hex && IsHexDigit(m_text[i]);
                // Three or six hex digits; four or eight also from CSS3 on. "#12345" and "#ggg"
                // are reported.
                const bool lengthOk = count == 3 || count == 6 ||
                                      (m_versions.Css >= cvCss3 && (count == 4 || count == 8));
                if (!hex || !lengthOk)
                    Report(wpInvalidValue, at, digits - at);
                at = digits;
            } else if (IsIdentChar(c) && !IsDigit(c)) {
                // Function names and other words are skipped.
                while (at < stop && IsIdentChar(m_text[at]))
                    ++at;
            } else if (IsDigit(c) || (c == '.' && at + 1 < stop && IsDigit(m_text[at + 1]))) {
                const size_t number = at;
                while (at < stop && (IsDigit(m_text[at]) || m_text[at] == '.'))
                    ++at;
                // An exponent: 1e3, 2.5E-2.
                if (at + 1 < stop && (m_text[at] == 'e' || m_text[at] == 'E') &&
                    (IsDigit(m_text[at + 1]) || ((m_text[at + 1] == '-' || m_text[at + 1] == '+') &&
                                                 at + 2 < stop && IsDigit(m_text[at + 2])))) {
                    at += 2;
                    while (at < stop && IsDigit(m_text[at]))
                        ++at;
                }
                const size_t unitStart = at;
                while (at < stop && (IsLetter(m_text[at])))
                    ++at;
                // '%' is always accepted; a bare number has no unit to check.
                if (at < stop && m_text[at] == '%') {
                    ++at;
                } else if (at > unitStart &&
                           !IsCssUnit(Lower(m_text.substr(unitStart, at - unitStart)),
                                      m_versions.Css)) {
                    // For "10pz", the unit "pz" is looked up; when IsCssUnit rejects it, "10pz" is
                    // reported.
                    while (at < stop && IsIdentChar(m_text[at]))
                        ++at;
                    Report(wpInvalidValue, number, at - number);
                }
            } else {
                ++at;
            }
        }
    }

    // ---- scripts

    enum class TPrevious { tpNothing, tpOperand, tpOperator };

    void ScanScript(size_t pos, size_t end) { ScanCode(pos, end, false); }

    size_t ScanPhp(size_t pos, size_t end) { return ScanCode(pos, end, true); }

    // JavaScript, or PHP up to its "?>"; returns where the text goes on.
    size_t ScanCode(size_t pos, size_t end, bool php)
    {
        const TWebProblemKind kind = php ? wpPhpError : wpScriptError;
        // Open brackets with their offsets. Each PHP block starts a new stack, so brackets do not
        // carry across "?>".
        std::vector<std::pair<char, size_t>> open;
        TPrevious previous = TPrevious::tpNothing;
        while (pos < end && !Full()) {
            const char c = m_text[pos];
            if (IsSpace(c)) {
                ++pos;
                continue;
            }
            if (php && c == '?' && pos + 1 < end && m_text[pos + 1] == '>') {
                pos += 2;
                ReportOpen(open, kind);
                return pos;
            }
            if (c == '/' && pos + 1 < end && m_text[pos + 1] == '/') {
                size_t stop = LineEnd(pos, end);
                if (php) // "?>" ends PHP inside a line comment too
                    stop = std::min(stop, Find("?>", pos, stop));
                pos = stop;
                continue;
            }
            // A '#' comment, but not "#[", which opens a bracket.
            if (php && c == '#' && !(pos + 1 < end && m_text[pos + 1] == '[')) {
                pos = std::min(LineEnd(pos, end), Find("?>", pos, LineEnd(pos, end)));
                continue;
            }
            if (c == '/' && pos + 1 < end && m_text[pos + 1] == '*') {
                const size_t close = Find("*/", pos + 2, end);
                if (close == end) {
                    Report(kind, pos, 2);
                    return end;
                }
                pos = close + 2;
                continue;
            }
            // "<!--" and "-->" start line comments, as browsers treat them. After an operand,
            // "-->" reads as "--" and ">" instead.
            if (!php && (At(pos, "<!--") || At(pos, "-->")) && previous != TPrevious::tpOperand) {
                pos = LineEnd(pos, end);
                continue;
            }
            if (c == '"' || c == '\'' || (c == '`' && !php)) {
                // Template literals and every PHP string may span lines.
                pos = ScanString(pos, end, kind, c == '`' || php);
                previous = TPrevious::tpOperand;
                continue;
            }
            if (php && c == '<' && At(pos, "<<<")) {
                pos = ScanHeredoc(pos, end);
                previous = TPrevious::tpOperand;
                continue;
            }
            if (IsWordStart(c) || (php && c == '$')) {
                size_t at = pos + 1;
                while (at < end && IsWordChar(m_text[at]))
                    ++at;
                const std::string_view word = m_text.substr(pos, at - pos);
                // Variables are never checked; other words are checked against keywords of later
                // PHP versions.
                if (php && c != '$' && IsPhpKeywordOfLaterVersion(Lower(word), m_versions.Php))
                    Report(wpPhpError, pos, word.size());
                // "return /a/.test(s)": after "return", '/' starts a regular expression.
                previous = IsOperatorWord(word) ? TPrevious::tpOperator : TPrevious::tpOperand;
                pos = at;
                continue;
            }
            if (IsDigit(c) || (c == '.' && pos + 1 < end && IsDigit(m_text[pos + 1]))) {
                // Word characters and dots are taken, so "0x1F" and "1_000" are single numbers.
                while (pos < end && (IsWordChar(m_text[pos]) || m_text[pos] == '.'))
                    ++pos;
                previous = TPrevious::tpOperand;
                continue;
            }
            // '}' sets tpNothing while ')' and ']' set tpOperand, so "(a)/2" divides.
            if (!php && c == '/' && previous != TPrevious::tpOperand) {
                pos = ScanRegex(pos, end);
                previous = TPrevious::tpOperand;
                continue;
            }
            if (c == '(' || c == '[' || c == '{') {
                open.emplace_back(c, pos);
                previous = TPrevious::tpOperator;
                ++pos;
                continue;
            }
            if (c == ')' || c == ']' || c == '}') {
                const char match = c == ')' ? '(' : c == ']' ? '[' : '{';
                // A mismatch is reported and the stack is left alone: "(]" reports ']', and '('
                // stays open.
                if (!open.empty() && open.back().first == match)
                    open.pop_back();
                else
                    Report(kind, pos, 1);
                previous = c == '}' ? TPrevious::tpNothing : TPrevious::tpOperand;
                ++pos;
                continue;
            }
            // strchr would match the terminator for '\0', hence the separate test.
            if (c != '\0' && std::strchr(";,.?:+-*/%&|^!~=<>", c)) {
                previous = TPrevious::tpOperator;
                ++pos;
                continue;
            }
            if (c == '@' && (php || (pos + 1 < end && IsWordStart(m_text[pos + 1])))) {
                ++pos; // PHP's silence operator; a decorator in scripts
                continue;
            }
            if (!php && c == '#' && pos + 1 < end && IsWordStart(m_text[pos + 1])) {
                ++pos; // a private class member
                continue;
            }
            // A "#!" line is skipped only at the very start of the text.
            if (!php && c == '#' && pos == 0 && At(pos, "#!")) {
                pos = LineEnd(pos, end);
                continue;
            }
            if (php && c == '\\' && pos + 1 < end && IsWordStart(m_text[pos + 1])) {
                ++pos; // a namespace separator
                continue;
            }
            // Anything else, such as a stray backslash outside PHP, is a one-character token.
            Report(kind, pos, 1);
            ++pos;
        }
        ReportOpen(open, kind);
        return end;
    }

    static bool IsOperatorWord(std::string_view word)
    {
        // An expression starts after these words, so a '/' that follows them begins a regular
        // expression.
        return word == "return" || word == "typeof" || word == "instanceof" || word == "in" ||
               word == "of" || word == "new" || word == "delete" || word == "void" ||
               word == "throw" || word == "case" || word == "do" || word == "else" ||
               word == "yield" || word == "await";
    }

    void ReportOpen(const std::vector<std::pair<char, size_t>>& open, TWebProblemKind kind)
    {
        for (const auto& [bracket, at] : open)
            Report(kind, at, 1);
    }

    // A string from its opening quote; multiLine: it may hold line breaks (templates, PHP).
    size_t ScanString(size_t pos, size_t end, TWebProblemKind kind, bool multiLine)
    {
        const char quote = m_text[pos];
        size_t at = pos + 1;
        while (at < end) {
            const char c = m_text[at];
            // A backslash skips the next byte, which can put at one past end, hence the clamp
            // below.
            if (c == '\\') {
                at += 2;
                continue;
            }
            if (c == quote)
                return at + 1;
            // An unterminated single-line string stops at the line break and is reported from its
            // quote to there.
            if (!multiLine && (c == '\n' || c == '\r'))
                break;
            ++at;
        }
        at = std::min(at, end);
        Report(kind, pos, at - pos);
        return at;
    }

    size_t ScanHeredoc(size_t pos, size_t end)
    {
        size_t at = SkipSpaces(pos + 3, end);
        // An optional quote marks a nowdoc or quoted heredoc; the closing quote is not checked.
        const bool quoted = at < end && (m_text[at] == '"' || m_text[at] == '\'');
        if (quoted)
            ++at;
        const size_t labelStart = at;
        while (at < end && IsWordChar(m_text[at]))
            ++at;
        const std::string_view label = m_text.substr(labelStart, at - labelStart);
        if (label.empty()) {
            // "<<<" without a label is reported and scanning goes on after it.
            Report(wpPhpError, pos, 3);
            return pos + 3;
        }
        // The label closes the text at the start of a line (after blanks, since PHP 7.3).
        size_t line = LineEnd(at, end);
        while (line < end) {
            // LineEnd stops on the break, and SkipSpaces then skips the break, empty lines and
            // indentation.
            line = SkipSpaces(line, end);
            if (At(line, label) &&
                (line + label.size() >= end || !IsWordChar(m_text[line + label.size()])))
                return line + label.size();
            line = LineEnd(line, end);
        }
        // No closing label: "<<<" through the label is reported and the rest of the text is
        // consumed.
        Report(wpPhpError, pos, at - pos);
        return end;
    }

    size_t ScanRegex(size_t pos, size_t end)
    {
        size_t at = pos + 1;
        bool inClass = false;
        while (at < end) {
            const char c = m_text[at];
            if (c == '\\') {
                at += 2;
                continue;
            }
            if (c == '\n' || c == '\r')
                break;
            // Inside a character class a '/' does not close the expression, as in "/[/]/".
            if (c == '[')
                inClass = true;
            else if (c == ']')
                inClass = false;
            else if (c == '/' && !inClass) {
                ++at;
                // Flags after the closing slash, as in "/a/gi", belong to the expression.
                while (at < end && IsWordChar(m_text[at]))
                    ++at;
                return at;
            }
            ++at;
        }
        // No closing slash on the line: a division after all, or a broken expression.
        Report(wpScriptError, pos, 1);
        return pos + 1;
    }

    // A view over the caller's bytes; it must outlive the scanner.
    std::string_view m_text;
    TWebDocument m_document;
    TWebVersionChoice m_versions;
    std::vector<TRaw> m_raw;
    int m_foreignDepth = 0; // inside svg or math: other vocabularies
};
} // namespace

std::optional<TWebDocument> WebDocumentOfScheme(const QString& schemeName)
{
    // Exact, case-sensitive scheme names; any other name gives no document kind.
    if (schemeName == QLatin1String("HTML Document"))
        return TWebDocument::wdHtml;
    if (schemeName == QLatin1String("Cascading Stylesheet"))
        return TWebDocument::wdCss;
    if (schemeName == QLatin1String("Javascript File"))
        return TWebDocument::wdJavaScript;
    if (schemeName == QLatin1String("PHP File"))
        return TWebDocument::wdPhp;
    if (schemeName == QLatin1String("XML Document"))
        return TWebDocument::wdXml;
    if (schemeName == QLatin1String("WML Document"))
        return TWebDocument::wdWml;
    return std::nullopt;
}

QList<TWebProblem> ValidateWebText(QByteArrayView utf8, TWebDocument document,
                                   const TWebVersionChoice& versions)
{
    // The scanner reads the caller's bytes without copying them, which holds because it lives only
    // for this call.
    TWebScanner scanner(std::string_view(utf8.data(), size_t(utf8.size())), document, versions);
    return scanner.Run();
}

QString WebProblemMessage(const TWebProblem& problem, TWebDocument document)
{
    // Markup problems are prefixed "XML" only for XML documents and "HTML" for every other kind.
    const QString prefix =
        document == TWebDocument::wdXml ? QStringLiteral("XML") : QStringLiteral("HTML");
    QString format;
    switch (problem.Kind) {
    case wpInvalidTag:
        format = prefix + QStringLiteral(": Invalid tag \"%1\"");
        break;
    case wpInvalidAttribute:
        format = prefix + QStringLiteral(": Invalid attribute \"%1\"");
        break;
    case wpMarkupError:
        format = prefix + QStringLiteral(": Invalid token \"%1\"");
        break;
    case wpInvalidSelector:
        format = QStringLiteral("CSS: Invalid selector \"%1\"");
        break;
    case wpInvalidProperty:
        format = QStringLiteral("CSS: Invalid property \"%1\"");
        break;
    case wpInvalidValue:
        format = QStringLiteral("CSS: Invalid value \"%1\"");
        break;
    case wpCssError:
        format = QStringLiteral("CSS: Invalid token \"%1\"");
        break;
    case wpScriptError:
        format = QStringLiteral("JS: Invalid token \"%1\"");
        break;
    case wpPhpError:
        format = QStringLiteral("PHP: Invalid token \"%1\"");
        break;
    }
    return format.arg(problem.Text);
}

QString WebMessageRowText(int line, int column, const QString& message)
{
    return QStringLiteral("[%1, %2] - ").arg(line, 3).arg(column, 3) + message;
}

QList<TWebMessageRow> WebMessageRows(QByteArrayView utf8, TWebDocument document,
                                     const TWebVersionChoice& versions)
{
    QList<TWebMessageRow> rows;
    const QList<TWebProblem> problems = ValidateWebText(utf8, document, versions);
    rows.reserve(problems.size());
    // Rows follow Resolve's order, by offset in the text.
    for (const TWebProblem& problem : problems)
        rows.append(
            {WebMessageRowText(problem.Line, problem.Column, WebProblemMessage(problem, document)),
             problem.Line, problem.Column});
    return rows;
}

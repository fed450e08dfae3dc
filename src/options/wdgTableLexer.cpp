/*
 * Styles text for languages described by a TLanguageTable, inside a QScintilla custom lexer. The
 * constructor turns the table's delimited strings into byte lookup arrays, longest-first marker
 * lists and keyword sets. styleText widens the requested range to whole lines and hands each line
 * to StyleLine, which reports (length, style) runs to a sink that merges equal neighbours before
 * setStyling. Whether a line ends inside a block comment is saved with SCI_SETLINESTATE and read
 * back from the line before, so styling can start at any line.
 */
#include "options/wdgTableLexer.h"

#include "options/wdgLexerRoles.h"

#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cctype>
#include <cstdint>

namespace
{
// A null table entry gives an empty list, and empty pieces from "a||b" or a trailing '|' are
// dropped; stable_sort keeps the table's order among markers of equal length.
QList<QByteArray> SplitMarkers(const char* text)
{
    QList<QByteArray> markers;
    if (!text)
        return markers;
    for (const QByteArray& marker : QByteArray(text).split('|'))
        if (!marker.isEmpty())
            markers.append(marker);
    // Longest first, so that "//" wins over "/" and "--[[" over "--".
    std::stable_sort(markers.begin(), markers.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    return markers;
}

// Words are lowercased when the table is case-insensitive, because WordClass lowercases its lookup
// key in the same case; duplicates collapse in the set.
QSet<QByteArray> WordSet(const char* text, bool caseSensitive)
{
    QSet<QByteArray> words;
    if (!text)
        return words;
    for (const QByteArray& word : QByteArray(text).split(' '))
        if (!word.isEmpty())
            words.insert(caseSensitive ? word : word.toLower());
    return words;
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Folds ASCII only, so bytes of 0x80 and above compare exactly.
unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Symbol maps to the operator role; any style not listed falls back to the default role.
TStyleRole RoleOf(int style)
{
    switch (style) {
    case TTableLexer::Comment:
        return srComment;
    case TTableLexer::String:
        return srString;
    case TTableLexer::Keyword:
        return srKeyword;
    case TTableLexer::Number:
        return srNumber;
    case TTableLexer::Preprocessor:
        return srPreprocessor;
    case TTableLexer::Identifier:
        return srIdentifier;
    case TTableLexer::Symbol:
        return srOperator;
    case TTableLexer::Keyword2:
        return srKeyword2;
    default:
        return srDefault;
    }
}
} // namespace

TTableLexer::TTableLexer(const TLanguageTable& table, QObject* parent)
    : QsciLexerCustom(parent)
    , m_table(table)
{
    // Every byte of 0x80 or above counts as a word character, so a UTF-8 sequence stays inside one
    // word; WordChars can only add characters.
    for (int c = 0; c < 256; ++c)
        m_wordChar[c] = IsAsciiLetter(c) || IsDigit(c) || c == '_' || c >= 0x80;
    for (const char* p = table.WordChars; p && *p; ++p)
        m_wordChar[static_cast<unsigned char>(*p)] = true;
    for (const char* p = table.StringQuotes; p && *p; ++p)
        m_quote[static_cast<unsigned char>(*p)] = true;
    m_lineComments = SplitMarkers(table.LineComments);
    m_lineStartComments = SplitMarkers(table.LineStartComments);
    for (const QByteArray& pair : SplitMarkers(table.BlockComments)) {
        const qsizetype blank = pair.indexOf(' ');
        if (blank > 0 && blank + 1 < pair.size())
            m_blockComments.append({pair.left(blank), pair.mid(blank + 1)});
    }
    m_preprocessor = SplitMarkers(table.Preprocessor);
    m_numberPrefixes = SplitMarkers(table.NumberPrefixes);
    m_keywords = WordSet(table.Keywords, table.CaseSensitive);
    m_keywords2 = WordSet(table.Keywords2, table.CaseSensitive);
}

const char* TTableLexer::language() const
{
    return m_table.Language;
}

QString TTableLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case String:
        // A style whose feature the table lacks answers an empty description.
        return m_table.StringQuotes ? QStringLiteral("String") : QString();
    case Keyword:
        return QStringLiteral("Keyword");
    case Number:
        return QStringLiteral("Number");
    case Preprocessor:
        return m_table.Preprocessor ? QStringLiteral("Preprocessor") : QString();
    case Identifier:
        return QStringLiteral("Identifier");
    case Symbol:
        return QStringLiteral("Symbol");
    case Keyword2:
        return m_table.Keywords2 ? QString::fromLatin1(m_table.Keywords2Name ? m_table.Keywords2Name
                                                                             : "Keyword 2")
                                 : QString();
    }
    return QString();
}

QColor TTableLexer::defaultColor(int style) const
{
    return RoleColor(RoleOf(style));
}

QFont TTableLexer::defaultFont(int style) const
{
    return RoleFont(RoleOf(style), QsciLexerCustom::defaultFont(style));
}

// Callers pass markers from SplitMarkers, which are never empty. For "REM" on "REMARK" the bytes
// match, but 'M' is a letter and 'A' is a word character, so the answer is false; "//" ends in no
// letter and needs no boundary.
bool TTableLexer::MatchAt(const char* text, int length, int at, const QByteArray& marker) const
{
    const int size = int(marker.size());
    if (at < 0 || at + size > length)
        return false;
    for (int k = 0; k < size; ++k) {
        const unsigned char a = text[at + k];
        const unsigned char b = marker[k];
        if (m_table.CaseSensitive ? a != b : Lower(a) != Lower(b))
            return false;
    }
    // A marker made of a word ("REM", "NOTE") must not be the start of a longer word.
    const unsigned char last = marker[size - 1];
    return !(IsAsciiLetter(last) && at + size < length && IsWordChar(text[at + size]));
}

// A word in both sets is a Keyword, since m_keywords is checked first.
int TTableLexer::WordClass(const char* word, int length) const
{
    QByteArray key(word, length);
    if (!m_table.CaseSensitive)
        key = key.toLower();
    if (m_keywords.contains(key))
        return Keyword;
    if (m_keywords2.contains(key))
        return Keyword2;
    return Identifier;
}

template<typename Sink>
int TTableLexer::StyleLine(const char* text, int length, int state, Sink&& sink) const
{
    int i = 0;
    // Styles from i up to end and moves i there; zero-length runs never reach the sink.
    auto run = [&](int end, int style) {
        if (end > i)
            sink(end - i, style);
        i = end;
    };
    // Line-start comments and preprocessor prefixes are only looked for when the line does not
    // begin inside a block comment, after leading blanks and tabs; the indentation stays Default.
    if (state == 0) {
        int first = 0;
        while (first < length && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        for (const QByteArray& marker : m_lineStartComments)
            if (MatchAt(text, length, first, marker)) {
                run(length, Comment);
                return 0;
            }
        for (const QByteArray& prefix : m_preprocessor)
            if (MatchAt(text, length, first, prefix)) {
                run(first, Default);
                run(length, Preprocessor);
                return 0;
            }
    }
    while (i < length) {
        // Inside block pair state - 1, search for its closer. With no closer, the rest of the line
        // is Comment and the state carries to the next line; otherwise Comment runs through the
        // closer and scanning resumes at state 0.
        if (state > 0) {
            const QByteArray& close = m_blockComments[state - 1].second;
            int k = i;
            while (k < length && !MatchAt(text, length, k, close))
                ++k;
            if (k >= length) {
                run(length, Comment);
                return state;
            }
            run(k + int(close.size()), Comment);
            state = 0;
            continue;
        }
        const unsigned char c = text[i];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            int j = i + 1;
            while (j < length && (text[j] == ' ' || text[j] == '\t'))
                ++j;
            run(j, Default);
            continue;
        }
        // A marker that starts like a word only counts at the start of one.
        const bool wordStart = i == 0 || !IsWordChar(text[i - 1]);
        bool opened = false;
        // Block openers are tried before line comments, so an opener that is also the start of a
        // line marker is seen as a block opener first.
        for (int k = 0; k < m_blockComments.size() && !opened; ++k) {
            const QByteArray& open = m_blockComments[k].first;
            if ((wordStart || !IsWordChar(open[0])) && MatchAt(text, length, i, open)) {
                run(i + int(open.size()), Comment);
                state = k + 1;
                opened = true;
            }
        }
        if (opened)
            continue;
        for (const QByteArray& marker : m_lineComments)
            if ((wordStart || !IsWordChar(marker[0])) && MatchAt(text, length, i, marker)) {
                run(length, Comment);
                return 0;
            }
        // The same quote byte closes the string, and the escape byte skips the next one, so a
        // quote after the escape stays inside. An unclosed string runs to the line end; min keeps
        // the run inside the line when an escape is the last byte.
        if (m_quote[c]) {
            int j = i + 1;
            while (j < length && static_cast<unsigned char>(text[j]) != c)
                j += (m_table.Escape && text[j] == m_table.Escape) ? 2 : 1;
            run(std::min(j + 1, length), String);
            continue;
        }
        // A number starts with a digit at a word start, or after a prefix followed by a letter or
        // digit; the prefix is styled as part of the number.
        int numberStart = -1;
        if (IsDigit(c) && wordStart)
            numberStart = i;
        else
            for (const QByteArray& prefix : m_numberPrefixes)
                if (MatchAt(text, length, i, prefix) && i + prefix.size() < length &&
                    std::isalnum(static_cast<unsigned char>(text[i + prefix.size()]))) {
                    numberStart = i + int(prefix.size());
                    break;
                }
        // The number runs through word characters and through '.' only when a digit follows:
        // "3.14" is one run, while "3." stops before the dot. max guarantees at least one byte
        // past the prefix.
        if (numberStart >= 0) {
            int j = numberStart;
            while (j < length && (IsWordChar(text[j]) ||
                                  (text[j] == '.' && j + 1 < length && IsDigit(text[j + 1]))))
                ++j;
            run(std::max(j, numberStart + 1), Number);
            continue;
        }
        if (IsWordChar(c)) {
            int j = i + 1;
            while (j < length && IsWordChar(text[j]))
                ++j;
            run(j, WordClass(text + i, j - i));
            continue;
        }
        // Any other byte is a one-byte Symbol; the sink merges neighbours, so "+=" reaches
        // setStyling as one run.
        run(i + 1, Symbol);
    }
    return state;
}

void TTableLexer::styleText(int start, int end)
{
    QsciScintilla* editor = this->editor();
    if (!editor || end <= start)
        return;
    // end is clamped to the document length before lines are worked out.
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    end = int(std::min<long>(end, length));
    int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    // Moving start back to its line start lets StyleLine see whole lines, which line-start markers
    // and the stored states depend on.
    start = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    // Whole lines only, so that every styled line ends with its state stored.
    const int lastLine = int(
        editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, std::max(end - 1, start)));
    const int lastLines = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // stop is the start of the line after lastLine, so its line break is included; on the last
    // line it is the document end.
    const long stop =
        lastLine + 1 < lastLines
            ? editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)
            : length;
    if (stop <= start)
        return;
    // SCI_GETRANGEPOINTER answers a pointer into Scintilla's buffer as an integer, cast back here.
    const char* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, stop - start)));
    if (!text)
        return;
    int state =
        line > 0 ? int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
    // A stored state that names no block pair is treated as outside any comment.
    if (state < 0 || state > m_blockComments.size())
        state = 0;

    int pendingLength = 0;
    int pendingStyle = Default;
    // Equal-style runs pile up in pendingLength, and only a change of style flushes them with
    // setStyling.
    auto sink = [&](int runLength, int style) {
        if (style != pendingStyle && pendingLength > 0) {
            setStyling(pendingLength, pendingStyle);
            pendingLength = 0;
        }
        pendingStyle = style;
        pendingLength += runLength;
    };

    // setStyling calls continue from this position, so it must be set before the first run.
    startStyling(start);
    const int total = int(stop - start);
    int pos = 0;
    while (pos < total) {
        int eol = pos;
        while (eol < total && text[eol] != '\n' && text[eol] != '\r')
            ++eol;
        state = StyleLine(text + pos, eol - pos, state, sink);
        // "\r\n" is one two-byte break; a lone '\r' or '\n' is one byte. For "ab\r\ncd", eol is 2
        // and next becomes 4; for "\n\r", only the '\n' is taken.
        int next = eol;
        if (next < total && text[next] == '\r')
            ++next;
        if (next < total && text[next] == '\n' && (next == eol || text[eol] == '\r'))
            ++next;
        // Inside an open block comment the line break takes Comment style, so the comment colour
        // stays unbroken.
        if (next > eol)
            sink(next - eol, state > 0 ? Comment : Default);
        // Saving the end state lets a later styleText that starts at the next line resume
        // correctly.
        editor->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
        ++line;
        pos = next;
    }
    // The last pending run has no style change after it to flush it.
    if (pendingLength > 0)
        setStyling(pendingLength, pendingStyle);
}

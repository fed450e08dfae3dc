/*
 * Turns a scheme's matching pairs into a list of distinct token entries, the pairs themselves and
 * a 256-entry table of bytes that may belong to a token. Find takes the token at the caret, or the
 * one ending just left of it, through TokenAt, then Partner walks forward from an opening text or
 * backward from a closing one, counting nesting until it reaches the match or the search limit.
 * Two optional callbacks filter every candidate: one rules out positions inside strings or
 * comments, the other requires a position's class to equal the token's.
 */
#include "documents/uBracketMatch.h"
#include "documents/uWordBytes.h"

#include <algorithm>
#include <array>

namespace
{

using TClass = TMatchingPair::TTokenClass;

// Lowers ASCII letters only; every other byte, including those of multibyte UTF-8, stays as it is.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// key is already in lower case when ignoreCase.
bool EqualAt(QByteArrayView text, qsizetype pos, const QByteArray& key, bool ignoreCase)
{
    // A negative position, or fewer bytes left than the key holds, gives false: with text size 5,
    // pos 3 and a 3-byte key, only 2 bytes remain.
    if (pos < 0 || text.size() - pos < key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if ((ignoreCase ? Lower(text[pos + i]) : text[pos + i]) != key[i])
            return false;
    return true;
}

QByteArray WordKey(QByteArrayView word, bool ignoreCase)
{
    return ignoreCase ? word.toByteArray().toLower() : word.toByteArray();
}

} // namespace

bool KeywordsIgnoreCaseOfScheme(const QString& schemeName)
{
    // Only these two scheme names compare keywords without case; every other scheme compares them
    // exactly.
    return schemeName == QLatin1String("Pascal File") ||
           schemeName == QLatin1String("Visual Basic File");
}

TBracketMatcher::TBracketMatcher(const QList<TMatchingPair>& pairs, bool keywordsIgnoreCase)
    : m_keywordsIgnoreCase(keywordsIgnoreCase)
{
    for (const TMatchingPair& given : pairs) {
        // A pair with an empty opening or closing text is dropped.
        if (given.Open.isEmpty() || given.Close.isEmpty())
            continue;
        // Keywords follow the matcher-wide flag, tags always ignore case and every other class
        // compares exactly; texts that ignore case are stored in lower case.
        const bool ignoreCase = given.Class == TMatchingPair::tcKeyword
                                    ? keywordsIgnoreCase
                                    : given.Class == TMatchingPair::tcTag;
        const TPair pair{WordKey(given.Open.toUtf8(), ignoreCase),
                         WordKey(given.Close.toUtf8(), ignoreCase), given.Class};
        m_pairs.append(pair);
        // Both texts of each pair become entries unless an entry with the same text, direction and
        // class already exists, so pairs that share an opener add it once.
        for (const bool open : {true, false}) {
            const QByteArray& text = open ? pair.Open : pair.Close;
            const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
                return e.Text == text && e.Open == open && e.Class == pair.Class;
            });
            if (!known)
                m_entries.push_back({text, open, pair.Class, ignoreCase});
        }
    }
    // Marks every byte that appears in some entry's text. For entries that ignore case, the
    // upper-case form of each lower-case letter is marked too, since the stored text is lowered.
    for (const TEntry& entry : m_entries) {
        // A keyword token is a whole word: any word byte may be part of one.
        if (entry.Class == TMatchingPair::tcKeyword)
            for (int b = 0; b < 256; ++b)
                m_tokenBytes[size_t(b)] = m_tokenBytes[size_t(b)] || IsWordByte(char(b));
        for (const char c : entry.Text) {
            m_tokenBytes[uchar(c)] = true;
            if (entry.IgnoreCase && c >= 'a' && c <= 'z')
                m_tokenBytes[uchar(c - ('a' - 'A'))] = true;
        }
    }
}

TBracketMatcher TBracketMatcher::ForScheme(const QString& schemeName)
{
    return TBracketMatcher(MatchingPairsOfScheme(schemeName),
                           KeywordsIgnoreCaseOfScheme(schemeName));
}

QList<QByteArray> TBracketMatcher::SymbolTexts(TClass tokenClass) const
{
    // The distinct texts of one class, longest first; the stable sort keeps entry order among
    // texts of equal length.
    QList<QByteArray> texts;
    for (const TEntry& entry : m_entries)
        if (entry.Class == tokenClass && !texts.contains(entry.Text))
            texts.append(entry.Text);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    return texts;
}

std::optional<TBracketMatcher::TToken>
TBracketMatcher::TokenAt(QByteArrayView text, qsizetype position,
                         const TPositionTest& inStringOrComment, const TClassAt& classAt) const
{
    if (position < 0 || position >= text.size())
        return std::nullopt;
    // A start counts unless the test says it lies in a string or comment; with no test, every
    // start counts.
    auto counts = [&](qsizetype start) { return !inStringOrComment || !inStringOrComment(start); };
    // On a word byte the whole word around it is the candidate: in "if begin end", position 4
    // widens to start 3 and end 8, giving the key "begin".
    if (IsWordByte(text[position])) {
        qsizetype start = position;
        while (start > 0 && IsWordByte(text[start - 1]))
            --start;
        qsizetype end = position + 1;
        while (end < text.size() && IsWordByte(text[end]))
            ++end;
        const QByteArray key = WordKey(text.sliced(start, end - start), m_keywordsIgnoreCase);
        // A keyword inside a string or comment yields no token at all; symbols are not tried for
        // it.
        for (const TEntry& entry : m_entries)
            if (entry.Class == TMatchingPair::tcKeyword && entry.Text == key)
                return counts(start) ? std::optional(TToken{
                                           {start, end - start}, key, TMatchingPair::tcKeyword})
                                     : std::nullopt;
    }
    // The longest symbol text covering the position ("/>" rather than its ">").
    std::optional<TToken> best;
    // Each symbol is tried at every start that keeps it covering the position, and an entry no
    // longer than the best found so far is skipped.
    for (const TEntry& entry : m_entries) {
        if (entry.Class == TMatchingPair::tcKeyword)
            continue;
        const qsizetype length = entry.Text.size();
        if (best && best->Range.Length >= length)
            continue;
        for (qsizetype start = std::max<qsizetype>(0, position - length + 1); start <= position;
             ++start) {
            // With a class test, the text must also have the entry's class at that start.
            if (EqualAt(text, start, entry.Text, entry.IgnoreCase) &&
                (!classAt || classAt(start) == entry.Class)) {
                best = TToken{{start, length}, entry.Text, entry.Class};
                break;
            }
        }
    }
    // The string-or-comment test is applied once, to the winning symbol only.
    if (best && !counts(best->Range.Start))
        return std::nullopt;
    return best;
}

std::optional<TTextRange> TBracketMatcher::Partner(QByteArrayView text, const TToken& token,
                                                   const TPositionTest& inStringOrComment,
                                                   const TClassAt& classAt) const
{
    // Forward from an opening text to its closing texts, nesting on every opening text that
    // ends with one of them; backward likewise from a closing text.
    QList<QByteArray> targets;
    // If the token opens some pair of its class, the search runs forward for those pairs' closing
    // texts; otherwise it runs backward for the opening texts of pairs it closes.
    for (const TPair& pair : m_pairs)
        if (pair.Class == token.Class && pair.Open == token.Key)
            targets.append(pair.Close);
    const bool forward = !targets.isEmpty();
    if (!forward)
        for (const TPair& pair : m_pairs)
            if (pair.Class == token.Class && pair.Close == token.Key)
                targets.append(pair.Open);
    // Texts of the token's own direction whose pair ends at one of the targets; each one met
    // deepens the nesting.
    QList<QByteArray> nested;
    for (const TPair& pair : m_pairs)
        if (pair.Class == token.Class && targets.contains(forward ? pair.Close : pair.Open))
            nested.append(forward ? pair.Open : pair.Close);

    const bool keyword = token.Class == TMatchingPair::tcKeyword;
    const bool ignoreCase = keyword ? m_keywordsIgnoreCase : token.Class == TMatchingPair::tcTag;
    const QList<QByteArray> symbols = keyword ? QList<QByteArray>() : SymbolTexts(token.Class);
    // Bytes a symbol text can start (forward) or end (backward) with, to pass the rest quickly.
    std::array<bool, 256> edge{};
    for (const QByteArray& symbol : symbols) {
        const char c = forward ? symbol.front() : symbol.back();
        edge[uchar(c)] = true;
        if (ignoreCase && c >= 'a' && c <= 'z')
            edge[uchar(c - ('a' - 'A'))] = true;
    }

    const qsizetype size = text.size();
    const qsizetype tokenEnd = token.Range.Start + token.Range.Length;
    // A negative limit searches the whole text; otherwise the walk stops that many bytes beyond
    // the token, clamped to the text's ends.
    const qsizetype limit = m_searchLimit < 0 ? size : m_searchLimit;
    const qsizetype stop = forward ? std::min(size, tokenEnd + limit)
                                   : std::max<qsizetype>(0, token.Range.Start - limit);
    qsizetype pos = forward ? tokenEnd : token.Range.Start;
    int depth = 0;
    while (forward ? pos < stop : pos > stop) {
        // The next token in the direction of the search: [start, start + length).
        qsizetype start = -1;
        qsizetype length = 0;
        // Forward reads the byte at pos; backward reads the byte just before it, so pos marks the
        // end of the next candidate.
        const char c = forward ? text[pos] : text[pos - 1];
        if (keyword && IsWordByte(c)) {
            qsizetype end = pos;
            if (forward) {
                while (end < size && IsWordByte(text[end]))
                    ++end;
                start = pos;
                length = end - pos;
            } else {
                start = pos;
                while (start > 0 && IsWordByte(text[start - 1]))
                    --start;
                length = pos - start;
            }
        } else if (!keyword && edge[uchar(c)]) {
            // The longest symbol that matches at this spot wins, because the texts come longest
            // first.
            for (const QByteArray& symbol : symbols) {
                const qsizetype at = forward ? pos : pos - symbol.size();
                if (EqualAt(text, at, symbol, ignoreCase)) {
                    start = at;
                    length = symbol.size();
                    break;
                }
            }
        }
        // No token starts or ends here: the walk moves on by a single byte.
        if (start < 0) {
            pos += forward ? 1 : -1;
            continue;
        }
        // Steps past the token so that the same bytes are not read again.
        pos = forward ? start + length : start;
        const QByteArray key = WordKey(text.sliced(start, length), ignoreCase);
        const bool isNested = nested.contains(key);
        // A text that neither nests nor ends the search, or has the wrong class, or lies in a
        // string or comment, is passed over.
        if ((!isNested && !targets.contains(key)) || (classAt && classAt(start) != token.Class) ||
            (inStringOrComment && inStringOrComment(start)))
            continue;
        // Forward from "(" in "((a)b)": the "(" at 1 raises the depth to 1, the ")" at 3 lowers it
        // to 0, and the ")" at 5 is returned as {5, 1}.
        if (isNested)
            ++depth;
        else if (depth == 0)
            return TTextRange{start, length};
        else
            --depth;
    }
    return std::nullopt;
}

std::optional<TPairHighlight> TBracketMatcher::Find(QByteArrayView text, qsizetype caret,
                                                    const TPositionTest& inStringOrComment,
                                                    const TClassAt& classAt) const
{
    // The caret may equal the text's size, since the token left of it can still be tried.
    if (m_entries.empty() || caret < 0 || caret > text.size())
        return std::nullopt;
    std::optional<TToken> token = TokenAt(text, caret, inStringOrComment, classAt);
    // At a line start the byte to the left belongs to the previous line, so it is not tried.
    const bool firstColumn = caret == 0 || text[caret - 1] == '\n' || text[caret - 1] == '\r';
    // Pair texts are ASCII: the last byte left of the caret stands for the character there.
    if (!token && !firstColumn)
        token = TokenAt(text, caret - 1, inStringOrComment, classAt);
    if (!token)
        return std::nullopt;
    // A token without a partner is still returned, with an empty partner.
    return TPairHighlight{token->Range, Partner(text, *token, inStringOrComment, classAt)};
}

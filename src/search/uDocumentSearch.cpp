/*
 * Searches and replaces inside one editor buffer by working on its UTF-8 bytes, converting to
 * character offsets only where the buffer is addressed. SearchDocument prepares a TMatcher, which
 * uses plain indexOf for case-sensitive literal text and a compiled regex otherwise. It then works
 * out the range from the selection and caret. A find selects one occurrence; a replace gathers
 * every occurrence first and then edits them one by one, asking each time, inside one undo block.
 * SearchTextPage builds the request from the search options and reports errors and misses.
 * CollectMatches lists every regex match of a text.
 */
#include "search/uDocumentSearch.h"

#include "base/uLanguage.h"
#include "documents/uCharset.h"
#include "documents/uPageSource.h"
#include "documents/uWordBytes.h"
#include "options/uSearchOptions.h"
#include "platform/uDesktop.h"
#include "platform/uEditorBuffer.h"
#include "search/uRegex.h"

#include <cctype>
#include <optional>
#include <vector>

namespace
{
inline constexpr int cNotFoundEntry = 194; // "Search string "%s" not found."

// Length in bytes of the character at offset: a well-formed sequence, else the one byte (as the
// buffers count characters).
qsizetype CharLength(QByteArrayView text, qsizetype offset)
{
    const int length = UTF8SequenceLength(
        reinterpret_cast<const unsigned char*>(text.data()) + offset, text.size() - offset);
    // An invalid or cut-off sequence counts as one byte, so every step moves forward.
    return length > 0 ? length : 1;
}

// Converts ascending byte offsets to character offsets in one pass over the text.
class TOffsetWalker
{
public:
    // Must be asked for non-decreasing byte offsets, because it keeps its position between calls.
    // For "éa", Characters(2) gives 1 and then Characters(3) gives 2.
    explicit TOffsetWalker(QByteArrayView text)
        : m_text(text)
    {
    }
    qint64 Characters(qsizetype byte)
    {
        while (m_byte < byte && m_byte < m_text.size()) {
            m_byte += CharLength(m_text, m_byte);
            ++m_characters;
        }
        return m_characters;
    }

private:
    QByteArrayView m_text;
    qsizetype m_byte = 0;
    qint64 m_characters = 0;
};

// Character offset to byte offset, stopping at the end of the text, so offsets beyond it give the
// text size.
qsizetype ByteOffset(QByteArrayView text, qint64 characters)
{
    qsizetype byte = 0;
    while (characters > 0 && byte < text.size()) {
        byte += CharLength(text, byte);
        --characters;
    }
    return byte;
}

// The pattern of a literal text: every ASCII character that is no letter or digit escaped.
QByteArray LiteralPattern(QByteArrayView literal)
{
    QByteArray pattern;
    pattern.reserve(literal.size() * 2);
    for (const char c : literal) {
        const auto b = static_cast<unsigned char>(c);
        // Letters and digits stay bare, since a backslash before them could form a class such as
        // \d. Bytes from 0x80 up belong to multi-byte characters and pass unchanged, so "a.b"
        // becomes "a\.b".
        if (b < 0x80 && !std::isalnum(b))
            pattern.append('\\');
        pattern.append(c);
    }
    return pattern;
}

struct TOccurrence {
    qsizetype Start = 0; // bytes
    qsizetype End = 0;
    QByteArray Replacement;
};

// Finds the occurrences of one request, left to right, without overlap. Empty matches are no
// occurrences: there is nothing to select or replace.
class TMatcher
{
public:
    bool Prepare(const TDocumentSearchRequest& request, QString& error)
    {
        m_wholeWords = request.WholeWords;
        m_needle = request.Text.toUtf8();
        m_replacement = request.ReplaceText.toUtf8();
        // Group references are expanded only for regular requests; a literal replacement is
        // inserted as written.
        m_expand = request.Regular && HasGroupReferences(m_replacement);
        // Case-sensitive literal text needs no regex. Case-insensitive literal text goes through
        // an escaped pattern.
        if (!request.Regular && request.CaseSensitive)
            return true;
        m_regex.emplace();
        const unsigned options =
            roUtf8 | roMultiline | (request.CaseSensitive ? roNone : roCaseInsensitive);
        if (m_regex->Compile(request.Regular ? QByteArray(m_needle) : LiteralPattern(m_needle),
                             options))
            return true;
        // The error offset counts bytes and is turned into a 1-based character position: an offset
        // of 3 bytes after "é(" covers two characters and reports 3.
        error = QStringLiteral("Invalid regular expression \"%1\": %2 (at character %3).")
                    .arg(request.Text, m_regex->ErrorString())
                    .arg(QString::fromUtf8(m_needle.left(m_regex->ErrorOffset())).size() + 1);
        return false;
    }

    // The first occurrence that starts at or after from and ends at or before limit.
    std::optional<TOccurrence> Next(QByteArrayView text, qsizetype from, qsizetype limit,
                                    QString& error)
    {
        // Each pass tries one candidate; an empty or non-whole-word match makes the next pass
        // start one character later.
        while (from <= limit) {
            qsizetype start = -1;
            qsizetype end = -1;
            TRegexMatch match;
            if (m_regex) {
                // The subject ends at the limit, so that no match reaches beyond the range.
                const TRegexResult result = m_regex->Find(text.first(limit), from, match);
                if (result == TRegexResult::rrError) {
                    error = QStringLiteral("The regular expression could not be matched: %1")
                                .arg(m_regex->ErrorString());
                    return std::nullopt;
                }
                if (result == TRegexResult::rrNoMatch)
                    return std::nullopt;
                start = match.Start();
                end = match.End();
            } else {
                // Cutting the view at limit keeps the literal search inside the range as well.
                start = text.first(limit).indexOf(m_needle, from);
                if (start < 0)
                    return std::nullopt;
                end = start + m_needle.size();
            }
            // Empty matches are rejected here, and so are candidates that fail the whole-word
            // test.
            if (end > start && IsWholeWord(text, start, end)) {
                TOccurrence occurrence{start, end, m_replacement};
                if (m_expand)
                    occurrence.Replacement = ExpandReplacement(m_replacement, text, match);
                return occurrence;
            }
            // Restarts one character after the rejected start, not after its end, so a valid match
            // that begins inside it can still be found; at the text end it steps one byte to leave
            // the loop.
            from = start < text.size() ? start + CharLength(text, start) : start + 1;
        }
        return std::nullopt;
    }

private:
    bool IsWholeWord(QByteArrayView text, qsizetype start, qsizetype end) const
    {
        if (!m_wholeWords)
            return true;
        // The bytes just before and just after the match must not be word bytes; the text edges
        // count as boundaries.
        return (start == 0 || !IsWordByte(text[start - 1])) &&
               (end >= text.size() || !IsWordByte(text[end]));
    }

    QByteArray m_needle;
    QByteArray m_replacement;
    std::optional<TRegex> m_regex;
    bool m_wholeWords = false;
    bool m_expand = false;
};

struct TRange {
    qsizetype Begin = 0; // bytes
    qsizetype End = 0;
};

void SelectBytes(TEditorBuffer& buffer, QByteArrayView text, qsizetype start, qsizetype end)
{
    TOffsetWalker walker(text);
    // start is converted before end because the walker only moves forward.
    const qint64 first = walker.Characters(start);
    buffer.SetSelection(first, walker.Characters(end));
}

} // namespace

TDocumentSearchResult SearchDocument(TEditorBuffer& buffer, const TDocumentSearchRequest& request,
                                     const TReplaceAsker& ask)
{
    TDocumentSearchResult result;
    // An empty search text finds nothing and reports no error.
    if (request.Text.isEmpty())
        return result;
    TMatcher matcher;
    if (!matcher.Prepare(request, result.Error))
        return result;

    const QByteArrayView text = buffer.Utf8Text();
    TRange range{0, text.size()};
    const bool inSelection = request.SelectedOnly && buffer.HasSelection();
    // Both selection ends are converted even outside a selection search, because the caret start
    // below uses them.
    const qsizetype selStart = ByteOffset(text, buffer.SelectionStart());
    const qsizetype selEnd = ByteOffset(text, buffer.SelectionEnd());
    if (inSelection)
        range = {selStart, selEnd};
    // Forward runs cover [from, range end), backward runs [range begin, from).
    qsizetype from = request.Backwards ? range.End : range.Begin;
    if (!request.EntireScope)
        from = std::clamp(request.Backwards ? selStart : selEnd, range.Begin, range.End);

    // A read-only buffer gets a plain find instead of a replace.
    const bool replace = request.Replace && !buffer.IsReadOnly();
    if (!replace) {
        std::optional<TOccurrence> found;
        if (!request.Backwards) {
            found = matcher.Next(text, from, range.End, result.Error);
        } else {
            // The last occurrence that ends before from.
            for (auto next = matcher.Next(text, range.Begin, from, result.Error); next;
                 next = matcher.Next(text, next->End, from, result.Error))
                found = next;
        }
        // An error or a miss returns with Found 0 and leaves the selection unchanged.
        if (!result.Error.isEmpty() || !found)
            return result;
        result.Found = 1;
        SelectBytes(buffer, text, found->Start, found->End);
        return result;
    }

    // A replace run: every occurrence of its part of the range, found in the text as it was
    // before the first replacement, then visited in the run's direction.
    std::vector<TOccurrence> occurrences;
    const TRange part = request.Backwards ? TRange{range.Begin, from} : TRange{from, range.End};
    for (auto next = matcher.Next(text, part.Begin, part.End, result.Error); next;
         next = matcher.Next(text, next->End, part.End, result.Error))
        occurrences.push_back(std::move(*next));
    if (!result.Error.isEmpty() || occurrences.empty())
        return result;
    // Character positions are taken before any edit; the single walker works because the
    // occurrences come in ascending order.
    std::vector<std::pair<qint64, qint64>> characters; // of each occurrence, before any change
    characters.reserve(occurrences.size());
    TOffsetWalker walker(text);
    for (const TOccurrence& o : occurrences) {
        const qint64 start = walker.Characters(o.Start);
        characters.emplace_back(start, walker.Characters(o.End));
    }

    // Replacing moves what follows: a forward run keeps the shift of the occurrences still to
    // come; a backward run only changes text after them.
    qsizetype byteShift = 0;
    qint64 characterShift = 0;
    const auto count = qsizetype(occurrences.size());
    buffer.BeginUndoBlock();
    for (qsizetype step = 0; step < count; ++step) {
        // A backward run visits the last occurrence first; edits after an occurrence do not move
        // it, so its shift stays zero.
        const qsizetype i = request.Backwards ? count - 1 - step : step;
        const qint64 start = characters[i].first + characterShift;
        const qint64 end = characters[i].second + characterShift;
        buffer.SetSelection(start, end);
        const TReplaceAnswer answer =
            ask ? ask({request.Text, request.ReplaceText, start, end}) : TReplaceAnswer::raReplace;
        // Cancel stops the run; edits already made stay and the undo block is still closed below.
        if (answer == TReplaceAnswer::raCancel)
            break;
        // Found counts each occurrence the user answered, skipped or replaced.
        ++result.Found;
        if (answer == TReplaceAnswer::raSkip)
            continue;
        if (answer == TReplaceAnswer::raReplace) {
            const TOccurrence& o = occurrences[i];
            buffer.ReplaceSelection(o.Replacement);
            ++result.Replaced;
            if (!request.Backwards) {
                // Replacing "ab" with "xyz" moves every later occurrence one byte and one
                // character to the right.
                byteShift += o.Replacement.size() - (o.End - o.Start);
                characterShift += TUtf8Counts::Of(o.Replacement).Characters -
                                  (characters[i].second - characters[i].first);
            }
            continue;
        }
        // Replace all: the rest of the run becomes one edit of the span from the first of the
        // remaining occurrences to the last, built from the current text.
        const qsizetype first = request.Backwards ? 0 : i;
        // The remaining occurrences are 0..i for a backward run and i..count-1 for a forward one.
        const qsizetype last = request.Backwards ? i : count - 1;
        const QByteArrayView current = buffer.Utf8Text();
        QByteArray span;
        for (qsizetype j = first; j <= last; ++j) {
            span.append(occurrences[j].Replacement);
            if (j < last)
                span.append(current.sliced(occurrences[j].End + byteShift,
                                           occurrences[j + 1].Start - occurrences[j].End));
        }
        buffer.SetSelection(characters[first].first + characterShift,
                            characters[last].second + characterShift);
        buffer.ReplaceSelection(span);
        // This occurrence was already counted once above. With 5 remaining, Found grows by 4 more
        // and Replaced by 5.
        result.Found += int(last - first);
        result.Replaced += int(last - first + 1);
        break;
    }
    // Reached after a cancel or replace-all break as well as after the last step.
    buffer.EndUndoBlock();
    return result;
}

TReplaceAnswer AnswerReplace(const QString& searchText, const QString& replaceText,
                             bool replaceAllChosen, const std::function<TReplaceAnswer()>& ask)
{
    // Identical texts are skipped without asking. After replace-all was chosen no question is
    // asked either, and with no asker the run is cancelled.
    if (searchText == replaceText)
        return TReplaceAnswer::raSkip;
    if (replaceAllChosen)
        return TReplaceAnswer::raReplaceAll;
    return ask ? ask() : TReplaceAnswer::raCancel;
}

void SearchTextPage(TPageSource& page, bool replace, bool backwards, TSearchOptions& options,
                    const TReplaceAsker& ask)
{
    if (options.Text().isEmpty())
        return;
    TDocumentSearchRequest request;
    request.Text = options.Text();
    request.ReplaceText = options.ReplaceText();
    request.Replace = replace;
    request.Backwards = backwards;
    request.CaseSensitive = options.CaseSensitive();
    request.WholeWords = options.WholeWords();
    // The whole scope is searched unless the options ask to start from the caret.
    request.EntireScope = !options.FromCaret();
    request.SelectedOnly = options.SelectionOnly();
    request.Regular = options.Regular();
    TEditorBuffer& buffer = page.Buffer();
    const TDocumentSearchResult result = SearchDocument(buffer, request, ask);
    if (!result.Error.isEmpty()) {
        MessageBox(result.Error, MB_OK | MB_ICONERROR);
        return;
    }
    if (result.Found > 0)
        return;
    MessageBeep();
    // The not-found text gets the search text inserted through the language's format entry.
    MessageBox(FormatLanguageText(LanguageText(cNotFoundEntry), {options.Text()}),
               MB_OK | MB_ICONINFORMATION);
    // On a miss the selection collapses to its start when searching backwards or to its end
    // otherwise.
    const qint64 point = backwards ? buffer.SelectionStart() : buffer.SelectionEnd();
    buffer.SetSelection(point, point);
}

// Every non-empty, non-overlapping match of a case-sensitive regular pattern. On any error the
// list is emptied, so the caller gets either all matches or none.
QStringList CollectMatches(QByteArrayView text, const QString& pattern, QString& error)
{
    QStringList matches;
    if (pattern.isEmpty())
        return matches;
    TDocumentSearchRequest request;
    request.Text = pattern;
    request.Regular = true;
    request.CaseSensitive = true;
    TMatcher matcher;
    if (!matcher.Prepare(request, error))
        return matches;
    for (auto next = matcher.Next(text, 0, text.size(), error); next;
         next = matcher.Next(text, next->End, text.size(), error))
        matches.append(QString::fromUtf8(text.sliced(next->Start, next->End - next->Start)));
    if (!error.isEmpty())
        matches.clear();
    return matches;
}

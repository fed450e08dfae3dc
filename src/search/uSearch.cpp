#include "search/uSearch.h"

#include "search/uRegex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace
{

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// How common a byte is in source code and prose, from 0 (rare) to 255 (everywhere). Only the
// order matters: it picks the pattern bytes least likely to give false candidates.
int ByteRank(uchar c, bool matchCase)
{
    static const char* const lower = "etaoinsrhldcumfpgwybvkxjqz"; // most frequent first
    if (!matchCase && c >= 'A' && c <= 'Z')
        c = uchar(c + ('a' - 'A'));
    if (c == ' ')
        return 255;
    if (c >= 'a' && c <= 'z')
        return 250 - 4 * int(std::strchr(lower, c) - lower);
    if (c == '\t' || c == '(' || c == ')' || c == ';' || c == ',' || c == '.' || c == '=' ||
        c == '_' || c == '"' || c == '/' || c == '*' || c == '{' || c == '}' || c == '-')
        return 170;
    if (c >= 'A' && c <= 'Z')
        return 120;
    if (c >= '0' && c <= '9')
        return c <= '2' ? 140 : 110;
    if (c >= 0x80)
        return 40;
    return 80;
}

uchar FoldAscii(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c + ('a' - 'A')) : c;
}

#if defined(__x86_64__)
// Whether the processor runs the 32-byte loops; asked once.
bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Finds a pattern in a text, matching ASCII letter case or not, without copying the text.
// Candidates come from the two pattern bytes that are rarest in source text, compared sixteen
// positions at a time; each candidate is then compared whole. When candidates turn out to be
// mostly false (a pattern of common bytes), Degraded() tells the caller to go on with memmem,
// whose cost stays linear.
class TPlainFinder
{
public:
    // pattern: lower-cased already when not matching case.
    TPlainFinder(const QByteArray& pattern, bool matchCase)
        : m_pattern(pattern)
        , m_matchCase(matchCase)
    {
        const qsizetype m = pattern.size();
        for (qsizetype i = 1; i < m; ++i) {
            if (ByteRank(uchar(pattern[i]), matchCase) <
                ByteRank(uchar(pattern[m_first]), matchCase))
                m_first = i;
        }
        m_second = m_first;
        for (qsizetype i = 0; i < m; ++i) {
            if (i == m_first)
                continue;
            if (m_second == m_first || ByteRank(uchar(pattern[i]), matchCase) <
                                           ByteRank(uchar(pattern[m_second]), matchCase))
                m_second = i;
        }
    }

    // Find returns cDegradedAt - s when it gave up at s: nothing before s matches.
    static constexpr qsizetype cDegradedAt = -2;
    bool Degraded() const { return m_degraded; }

    // The first occurrence starting at or after from, -1 when there is none, or cDegradedAt - s
    // (see above).
    qsizetype Find(const char* text, qsizetype n, qsizetype from)
    {
        const qsizetype m = m_pattern.size();
        qsizetype s = from;
#if defined(__x86_64__)
        if (HasAvx2()) {
            s = FindWide(text, n, s);
            if (s < 0 || m_found)
                return s;
        }
#endif
#if defined(__SSE2__)
        const uchar b1 = uchar(m_pattern[m_first]);
        const uchar b2 = uchar(m_pattern[m_second]);
        // Without matching case a letter is compared with bit 0x20 set: that folds A-Z onto
        // a-z and lets a few other bytes through as candidates, which the whole compare rejects.
        const auto fold = [this](uchar b) {
            return _mm_set1_epi8(char(!m_matchCase && b >= 'a' && b <= 'z' ? 0x20 : 0));
        };
        const __m128i want1 = _mm_set1_epi8(char(b1));
        const __m128i want2 = _mm_set1_epi8(char(b2));
        const __m128i fold1 = fold(b1);
        const __m128i fold2 = fold(b2);
        while (s + m + 15 <= n) {
            const __m128i block1 = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + s + m_first)), fold1);
            const __m128i block2 = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + s + m_second)), fold2);
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(block1, want1), _mm_cmpeq_epi8(block2, want2))));
            while (mask != 0) {
                const qsizetype candidate = s + std::countr_zero(mask);
                if (Equal(text + candidate))
                    return candidate;
                // Each false candidate costs up to a pattern's length of compares.
                m_falseCost += m;
                if (m_falseCost > 4096 + (candidate - from))
                    m_degraded = true;
                mask &= mask - 1;
            }
            if (m_degraded)
                return cDegradedAt - s;
            s += 16;
        }
#endif
        for (; s + m <= n; ++s) {
            if (Equal(text + s))
                return s;
        }
        return -1;
    }

private:
#if defined(__x86_64__)
    // The filter thirty-two positions at a time. Answers a match (m_found set), -1, a degraded
    // give-up as Find does, or the position where the narrower loop goes on.
    __attribute__((target("avx2"))) qsizetype FindWide(const char* text, qsizetype n, qsizetype s)
    {
        m_found = false;
        const qsizetype m = m_pattern.size();
        const uchar b1 = uchar(m_pattern[m_first]);
        const uchar b2 = uchar(m_pattern[m_second]);
        // (No lambda here: it would not inherit the function's target.)
        const __m256i want1 = _mm256_set1_epi8(char(b1));
        const __m256i want2 = _mm256_set1_epi8(char(b2));
        const __m256i fold1 =
            _mm256_set1_epi8(char(!m_matchCase && b1 >= 'a' && b1 <= 'z' ? 0x20 : 0));
        const __m256i fold2 =
            _mm256_set1_epi8(char(!m_matchCase && b2 >= 'a' && b2 <= 'z' ? 0x20 : 0));
        const qsizetype from = s;
        while (s + m + 31 <= n) {
            const __m256i block1 = _mm256_or_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + s + m_first)), fold1);
            const __m256i block2 = _mm256_or_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + s + m_second)), fold2);
            unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(
                _mm256_cmpeq_epi8(block1, want1), _mm256_cmpeq_epi8(block2, want2))));
            while (mask != 0) {
                const qsizetype candidate = s + std::countr_zero(mask);
                if (Equal(text + candidate)) {
                    m_found = true;
                    return candidate;
                }
                m_falseCost += m;
                if (m_falseCost > 4096 + (candidate - from))
                    m_degraded = true;
                mask &= mask - 1;
            }
            if (m_degraded) {
                m_found = true; // the answer is final
                return cDegradedAt - s;
            }
            s += 32;
        }
        return s;
    }
#endif

    bool Equal(const char* at) const
    {
        const qsizetype m = m_pattern.size();
        if (m_matchCase)
            return std::memcmp(at, m_pattern.constData(), size_t(m)) == 0;
        for (qsizetype i = 0; i < m; ++i) {
            if (FoldAscii(uchar(at[i])) != uchar(m_pattern[i]))
                return false;
        }
        return true;
    }

    QByteArray m_pattern;
    bool m_matchCase;
    qsizetype m_first = 0;  // offset of the rarest byte
    qsizetype m_second = 0; // offset of the next rarest (the same when the pattern has one byte)
    qint64 m_falseCost = 0;
    bool m_degraded = false;
    bool m_found = false; // FindWide's answer is final
};

} // namespace

void TUnixStringList::Clear()
{
    m_lines.clear();
    m_terminators.clear();
}

void TUnixStringList::SetText(QByteArrayView text)
{
    Clear();
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text = text.first(zero);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (!IsLineBreak(c))
            continue;
        m_lines.append(text.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            m_terminators.append(ltCrLf);
            ++i;
        } else {
            m_terminators.append(c == '\r' ? ltCr : ltLf);
        }
        start = i + 1;
    }
    if (start < n) {
        m_lines.append(text.sliced(start).toByteArray());
        m_terminators.append(ltNone);
    }
}

QByteArray TUnixStringList::Text() const
{
    static const char* const terminators[] = {"\r\n", "\r", "\n", ""};
    QByteArray out;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        out.append(m_lines[i]).append(terminators[m_terminators[i]]);
    return out;
}

QByteArray AsciiLower(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* target = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        target[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
    return out;
}

bool IsWordByte(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

TSearch::TSearch() = default;
TSearch::~TSearch() = default;

void TSearch::SetPattern(const QByteArray& pattern)
{
    m_pattern = pattern;
    m_comparePattern = m_matchCase ? pattern : AsciiLower(pattern);
    m_regexReady = false;
}

void TSearch::SetMatchCase(bool on)
{
    m_matchCase = on;
    SetPattern(m_pattern);
}

void TSearch::SetRegExp(bool on)
{
    m_regExp = on;
    m_regexReady = false;
}

void TSearch::SetText(const QByteArray& text, bool mayHoldZero)
{
    const qsizetype zero = mayHoldZero ? text.indexOf('\0') : -1;
    m_text = zero >= 0 ? text.first(zero) : text;
}

bool TSearch::Execute()
{
    return m_regExp ? ExecuteRegExp() : ExecutePlain();
}

bool TSearch::Qualifies(QByteArrayView line, qsizetype start) const
{
    if (!m_wholeWords)
        return true;
    if (start > 0 && IsWordByte(line[start - 1]))
        return false;
    const qsizetype after = start + m_comparePattern.size();
    return after >= line.size() || !IsWordByte(line[after]);
}

bool TSearch::ExecutePlain()
{
    const qsizetype m = m_comparePattern.size();
    // A line never holds a line break, so a pattern with one cannot occur.
    if (m == 0 || m_comparePattern.contains('\r') || m_comparePattern.contains('\n'))
        return false;
    const char* base = m_text.constData();
    const qsizetype n = m_text.size();
    TPlainFinder finder(m_comparePattern, m_matchCase);
    // The fallback when the filter lets through too many false candidates: memmem keeps the
    // search linear whatever the pattern and text.
    QByteArray lowered;

    // Line tracking: lines are only located where an occurrence lies. Whole-word checks look at
    // the original bytes: being a word byte does not depend on letter case.
    qint64 lineNumber = 1;
    qsizetype lineStart = 0;
    qsizetype lineEnd = -1; // end of the current line once known
    qsizetype scanned = 0;  // line breaks before this offset are counted

    QByteArray out; // replacing: the text up to `copied`, with the replacements made
    qsizetype copied = 0;
    qsizetype outLineStart = 0;
    bool found = false;

    qsizetype pos = 0;
    while (pos <= n - m) {
        qsizetype p = -1;
        if (!finder.Degraded()) {
            p = finder.Find(base, n, pos);
        } else {
            if (!m_matchCase && lowered.isEmpty())
                lowered = AsciiLower(m_text);
            const char* haystack = m_matchCase ? base : lowered.constData();
            const void* hit =
                ::memmem(haystack + pos, size_t(n - pos), m_comparePattern.constData(), size_t(m));
            p = hit ? static_cast<const char*>(hit) - haystack : -1;
        }
        if (p <= TPlainFinder::cDegradedAt) {
            pos = TPlainFinder::cDegradedAt - p;
            continue;
        }
        if (p < 0)
            break;
        bool newLine = false;
        // `scanned` and p are match starts, never line breaks, so no CR LF pair straddles them.
        const char* from = base + scanned;
        const size_t span = size_t(p - scanned);
        if (span > 0 && !::memchr(from, '\r', span)) {
            // Only LF breaks here: counted sixteen bytes at a time.
            if (const qint64 breaks = LineBreakCount(QByteArrayView(from, qsizetype(span)));
                breaks > 0) {
                lineNumber += breaks;
                lineStart = static_cast<const char*>(::memrchr(from, '\n', span)) - base + 1;
                newLine = true;
            }
        } else {
            for (qsizetype i = scanned; i < p; ++i) {
                const char c = base[i];
                if (!IsLineBreak(c))
                    continue;
                if (c == '\r' && i + 1 < n && base[i + 1] == '\n')
                    ++i;
                ++lineNumber;
                lineStart = i + 1;
                newLine = true;
            }
        }
        scanned = p;
        if (newLine || lineEnd < 0) {
            lineEnd = p;
            while (lineEnd < n && !IsLineBreak(base[lineEnd]))
                ++lineEnd;
            outLineStart = out.size() + (lineStart - copied);
        }
        const QByteArrayView line(base + lineStart, lineEnd - lineStart);
        if (Qualifies(line, p - lineStart)) {
            found = true;
            if (m_replace) {
                out.append(QByteArrayView(m_text).sliced(copied, p - copied));
                const qsizetype column = out.size() - outLineStart + 1;
                out.append(m_replacement);
                copied = p + m;
                const QByteArray lineText =
                    out.mid(outLineStart) +
                    QByteArrayView(m_text).sliced(copied, lineEnd - copied).toByteArray();
                if (OnMatch)
                    OnMatch({lineNumber, column, lineText});
            } else if (OnMatch) {
                OnMatch({lineNumber, p - lineStart + 1, line});
            }
        }
        // A skipped occurrence is skipped whole: the next one starts after it.
        pos = p + m;
    }
    if (m_replace && found) {
        out.append(QByteArrayView(m_text).sliced(copied));
        m_text = out;
    }
    return found;
}

TRegex& TSearch::Regex()
{
    if (!m_regex)
        m_regex = std::make_unique<TRegex>();
    if (!m_regexReady) {
        if (!m_regex->Compile(m_pattern, m_matchCase ? roNone : roCaseInsensitive))
            throw ESearchError(QStringLiteral("Regular Expression Error: %1 at offset %2")
                                   .arg(m_regex->ErrorString())
                                   .arg(m_regex->ErrorOffset())
                                   .toStdString());
        m_regexReady = true;
    }
    return *m_regex;
}

bool TSearch::ExecuteRegExp()
{
    TRegex& regex = Regex();
    auto fail = [&regex]() {
        throw ESearchError(
            QStringLiteral("Regular Expression Error: %1").arg(regex.ErrorString()).toStdString());
    };
    const QByteArrayView text(m_text);
    const qsizetype n = text.size();
    QByteArray out;
    bool found = false;
    qint64 lineNumber = 0;
    qsizetype start = 0;
    while (start < n) {
        ++lineNumber;
        qsizetype end = start;
        while (end < n && !IsLineBreak(text[end]))
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (text[next] == '\r' && next + 1 < n && text[next + 1] == '\n') ? 2 : 1;
        const QByteArrayView line = text.sliced(start, end - start);

        TRegexMatch match;
        TRegexResult result = regex.Find(line, 0, match);
        QByteArray newLine; // replacing: the line so far
        qsizetype from = 0; // replacing: the first byte of line not yet in newLine
        qsizetype shift = 0;
        bool lineMatched = false;
        while (result == TRegexResult::rrMatch) {
            found = lineMatched = true;
            const qsizetype q = match.Start();
            if (m_replace) {
                newLine.append(line.sliced(from, q - from)).append(m_replacement);
                if (OnMatch) {
                    const QByteArray lineText = newLine + line.sliced(match.End()).toByteArray();
                    OnMatch({lineNumber, q + shift + 1, lineText});
                }
                shift += m_replacement.size() - match.Length();
                from = match.End();
            } else if (OnMatch) {
                OnMatch({lineNumber, q + 1, line});
            }
            TRegexMatch nextMatch;
            result = regex.FindNext(line, match, nextMatch);
            match = nextMatch;
        }
        if (result == TRegexResult::rrError)
            fail();
        if (m_replace) {
            if (lineMatched)
                out.append(newLine).append(line.sliced(from));
            else
                out.append(line);
            out.append(text.sliced(end, next - end));
        }
        start = next;
    }
    if (m_replace && found)
        m_text = out;
    return found;
}

namespace
{
// Adds the hits of two bytes in text[i..] to the counts, sixteen or thirty-two bytes at a time,
// and answers where the rest begins. Each lane counts its hits in one byte (a hit compares as -1,
// which is subtracted), so the lanes are summed before 255 blocks can overflow them.
#if defined(__x86_64__)
__attribute__((target("avx2"))) size_t CountTwoWide(const char* text, size_t length, char a, char b,
                                                    qint64& countA, qint64& countB)
{
    const __m256i wantA = _mm256_set1_epi8(a);
    const __m256i wantB = _mm256_set1_epi8(b);
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    while (i + 32 <= length) {
        __m256i lanesA = zero;
        __m256i lanesB = zero;
        const size_t stop = std::min(length - 31, i + 255 * 32);
        for (; i < stop; i += 32) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            lanesA = _mm256_sub_epi8(lanesA, _mm256_cmpeq_epi8(block, wantA));
            lanesB = _mm256_sub_epi8(lanesB, _mm256_cmpeq_epi8(block, wantB));
        }
        const __m256i sumsA = _mm256_sad_epu8(lanesA, zero);
        const __m256i sumsB = _mm256_sad_epu8(lanesB, zero);
        countA += _mm256_extract_epi64(sumsA, 0) + _mm256_extract_epi64(sumsA, 1) +
                  _mm256_extract_epi64(sumsA, 2) + _mm256_extract_epi64(sumsA, 3);
        countB += _mm256_extract_epi64(sumsB, 0) + _mm256_extract_epi64(sumsB, 1) +
                  _mm256_extract_epi64(sumsB, 2) + _mm256_extract_epi64(sumsB, 3);
    }
    return i;
}
#endif

void CountTwo(QByteArrayView text, char a, char b, qint64& countA, qint64& countB)
{
    countA = 0;
    countB = 0;
    const char* data = text.data();
    const size_t length = size_t(text.size());
    size_t i = 0;
#if defined(__x86_64__)
    if (HasAvx2())
        i = CountTwoWide(data, length, a, b, countA, countB);
#endif
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    const __m128i zero = _mm_setzero_si128();
    const auto total = [&](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        return qint64(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    while (i + 16 <= length) {
        __m128i lanesA = zero;
        __m128i lanesB = zero;
        const size_t stop = std::min(length - 15, i + 255 * 16);
        for (; i < stop; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            lanesA = _mm_sub_epi8(lanesA, _mm_cmpeq_epi8(block, wantA));
            lanesB = _mm_sub_epi8(lanesB, _mm_cmpeq_epi8(block, wantB));
        }
        countA += total(lanesA);
        countB += total(lanesB);
    }
#endif
    for (; i < length; ++i) {
        countA += data[i] == a;
        countB += data[i] == b;
    }
}
} // namespace

qint64 LineBreakCount(QByteArrayView text)
{
    qint64 lf = 0;
    qint64 cr = 0;
    CountTwo(text, '\n', '\r', lf, cr);
    if (cr == 0)
        return lf;
    // A CR followed by an LF ends one line with it.
    qint64 pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        pairs += text[i] == '\r' && text[i + 1] == '\n';
    return lf + cr - pairs;
}

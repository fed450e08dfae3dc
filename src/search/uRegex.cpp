/*
 * Wraps PCRE2's 8-bit API. TData owns the compiled code, the match data, a match context carrying
 * the limits, and an optional JIT stack. Compile frees and rebuilds all of them, and Match runs
 * pcre2_match and turns the output vector into TRegexMatch spans. Find and FindNext are built on
 * Match, and ExpandReplacement expands group references against a match. Until a Compile succeeds,
 * every Find returns rrError.
 */
#include "search/uRegex.h"

// Must be defined before pcre2.h is included; it selects the 8-bit code unit functions behind the
// generic names.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace
{

// The JIT stack grows on demand up to this size; a pattern that needs more ends with an error.
constexpr PCRE2_SIZE cJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE cJitStackMax = 4 * 1024 * 1024;

// A negative length means an unknown code or a too-short buffer; the number alone is reported
// then.
QString ErrorMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0)
        return QStringLiteral("regular expression error %1").arg(code);
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer), length);
}

} // namespace

// Keeps every PCRE2 type out of the header. Error and ErrorOffset outlive Release, so a failed
// Compile keeps its message.
struct TRegex::TData {
    pcre2_code* Code = nullptr;
    pcre2_match_data* MatchData = nullptr;
    pcre2_match_context* MatchContext = nullptr;
    pcre2_jit_stack* JitStack = nullptr;
    bool Jit = false;
    bool Utf = false;
    QString Error;
    qsizetype ErrorOffset = -1;

    // Frees in reverse order of creation and nulls every pointer, so both Compile and the
    // destructor can call it safely.
    void Release()
    {
        if (JitStack)
            pcre2_jit_stack_free(JitStack);
        if (MatchContext)
            pcre2_match_context_free(MatchContext);
        if (MatchData)
            pcre2_match_data_free(MatchData);
        if (Code)
            pcre2_code_free(Code);
        JitStack = nullptr;
        MatchContext = nullptr;
        MatchData = nullptr;
        Code = nullptr;
        Jit = false;
    }
    ~TData() { Release(); }
};

TRegex::TRegex()
    : d(std::make_unique<TData>())
{
}

TRegex::~TRegex() = default;
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;

bool TRegex::Compile(QByteArrayView pattern, unsigned options)
{
    // The old pattern is freed first, so a failed Compile leaves the object with IsValid() false.
    d->Release();
    d->Error.clear();
    d->ErrorOffset = -1;
    d->Utf = (options & roUtf8) != 0;

    uint32_t flags = 0;
    if (options & roCaseInsensitive)
        flags |= PCRE2_CASELESS;
    if (options & roMultiline)
        flags |= PCRE2_MULTILINE;
    // PCRE2_UCP makes \w, \d and case follow Unicode. PCRE2_MATCH_INVALID_UTF lets a subject with
    // invalid UTF-8 be matched instead of refused.
    if (d->Utf)
        flags |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // CR, LF and CR LF all end a line for "^", "$" and ".", whatever the library's build default.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The length is passed explicitly, so the pattern needs no terminating zero.
    d->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                            &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!d->Code) {
        d->Error = ErrorMessage(errorCode);
        d->ErrorOffset = qsizetype(errorOffset);
        return false;
    }

    // The match data is sized from the pattern, so its output vector holds every capturing group.
    d->MatchData = pcre2_match_data_create_from_pattern(d->Code, nullptr);
    d->MatchContext = pcre2_match_context_create(nullptr);
    // The limits sit on the match context that every Match passes, for the interpreter and the JIT
    // alike.
    pcre2_set_match_limit(d->MatchContext, cMatchLimit);
    pcre2_set_depth_limit(d->MatchContext, cDepthLimit);
    pcre2_set_heap_limit(d->MatchContext, cHeapLimitKb);
    // A failed JIT compile is not an error; matching then runs in the interpreter.
    d->Jit = pcre2_jit_compile(d->Code, PCRE2_JIT_COMPLETE) == 0;
    if (d->Jit) {
        d->JitStack = pcre2_jit_stack_create(cJitStackStart, cJitStackMax, nullptr);
        // Without a JIT stack of its own, matching uses the library's default one.
        if (d->JitStack)
            pcre2_jit_stack_assign(d->MatchContext, nullptr, d->JitStack);
    }
    return true;
}

bool TRegex::IsValid() const
{
    return d->Code != nullptr;
}

int TRegex::GroupCount() const
{
    // The count is 0 when no pattern is compiled.
    uint32_t count = 0;
    if (d->Code)
        pcre2_pattern_info(d->Code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int(count);
}

TRegexResult TRegex::Find(QByteArrayView subject, qsizetype offset, TRegexMatch& match)
{
    return Match(subject, offset, 0, match);
}

TRegexResult TRegex::Match(QByteArrayView subject, qsizetype offset, unsigned flags,
                           TRegexMatch& match)
{
    match.Groups.clear();
    if (!d->Code) {
        d->Error = QStringLiteral("no regular expression compiled");
        return TRegexResult::rrError;
    }
    d->Error.clear();
    // An offset outside the subject is reported as no match, not as an error.
    if (offset < 0 || offset > subject.size())
        return TRegexResult::rrNoMatch;
    // pcre2_match refuses a null subject even when its length is 0.
    static const char empty = 0;
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data() ? subject.data() : &empty);
    const int rc = pcre2_match(d->Code, text, subject.size(), PCRE2_SIZE(offset), flags,
                               d->MatchData, d->MatchContext);
    if (rc == PCRE2_ERROR_NOMATCH)
        return TRegexResult::rrNoMatch;
    if (rc < 0) {
        d->Error = ErrorMessage(rc);
        return TRegexResult::rrError;
    }
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(d->MatchData);
    // One span per capturing group plus group 0; resize fills the new spans with -1.
    const int groups = GroupCount() + 1;
    match.Groups.resize(groups);
    // rc counts the groups up to the highest one that took part; the rest stay unset.
    for (int i = 0; i < groups && i < rc; ++i) {
        // Groups that took no part are PCRE2_UNSET in the vector and keep their -1 span.
        if (vector[2 * i] == PCRE2_UNSET)
            continue;
        match.Groups[i].Start = qsizetype(vector[2 * i]);
        match.Groups[i].End = qsizetype(vector[2 * i + 1]);
    }
    // \K in a lookahead can put the end before the start; such a match is taken as empty.
    if (match.Groups[0].End < match.Groups[0].Start)
        match.Groups[0].End = match.Groups[0].Start;
    return TRegexResult::rrMatch;
}

TRegexResult TRegex::FindNext(QByteArrayView subject, const TRegexMatch& previous,
                              TRegexMatch& match)
{
    const qsizetype from = previous.End();
    // After a non-empty match the next search simply starts at its end.
    if (previous.Length() > 0)
        return Find(subject, from, match);
    // An empty match at the end of the subject leaves nothing further to find.
    if (from >= subject.size())
        return TRegexResult::rrNoMatch;
    // After an empty match the same empty match must not come again, but a non-empty one at the
    // same place is still wanted ("(?:|ab)" on "ab" finds "" and then "ab").
    const TRegexResult result =
        Match(subject, from, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED, match);
    // A match or an error at this step is the answer; only no match moves one character on.
    if (result != TRegexResult::rrNoMatch)
        return result;
    qsizetype next = from + 1;
    // Step over a whole UTF-8 sequence, so that a match never starts inside a character.
    if (d->Utf) {
        // UTF-8 continuation bytes have the form 10xxxxxx; they are skipped until the next lead
        // byte.
        while (next < subject.size() && (uchar(subject[next]) & 0xC0) == 0x80)
            ++next;
    }
    return Find(subject, next, match);
}

QString TRegex::ErrorString() const
{
    return d->Error;
}

qsizetype TRegex::ErrorOffset() const
{
    return d->ErrorOffset;
}

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void AppendGroup(QByteArray& out, QByteArrayView subject, const TRegexMatch& match, int group)
{
    // Out-of-range group numbers, unset spans (Start -1) and spans outside the subject add
    // nothing.
    if (group < 0 || group >= match.Groups.size())
        return;
    const TRegexMatch::TSpan span = match.Groups[group];
    if (span.Start < 0 || span.End < span.Start || span.End > subject.size())
        return;
    out.append(subject.sliced(span.Start, span.End - span.Start));
}

} // namespace

QByteArray ExpandReplacement(QByteArrayView replacement, QByteArrayView subject,
                             const TRegexMatch& match)
{
    QByteArray out;
    out.reserve(replacement.size());
    const qsizetype n = replacement.size();
    // Excludes group 0; it only decides whether "$nn" takes two digits.
    const int groupCount = int(match.Groups.size()) - 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = replacement[i];
        // Past the end, next is '\0', which matches no case, so a trailing "\" or "$" is copied as
        // it is.
        const char next = i + 1 < n ? replacement[i + 1] : '\0';
        if (c == '\\' && (next == '\\' || IsDigit(next))) {
            if (next == '\\')
                out.append('\\');
            else
                AppendGroup(out, subject, match, next - '0');
            ++i;
        } else if (c == '$' && next == '$') {
            out.append('$');
            ++i;
        } else if (c == '$' && IsDigit(next)) {
            int group = next - '0';
            ++i;
            // For example, "$12" with 3 groups: 12 exceeds 3, so group 1 is used and the '2' is
            // copied on the next iteration.
            if (i + 1 < n && IsDigit(replacement[i + 1])) {
                const int twoDigits = group * 10 + (replacement[i + 1] - '0');
                if (twoDigits <= groupCount) {
                    group = twoDigits;
                    ++i;
                }
            }
            AppendGroup(out, subject, match, group);
        } else if (c == '$' && next == '{') {
            qsizetype j = i + 2;
            qint64 group = 0;
            // The cap stops the number from growing. A longer digit run leaves j on a digit rather
            // than '}', so the reference is kept as text.
            while (j < n && IsDigit(replacement[j]) && group < 100000)
                group = group * 10 + (replacement[j++] - '0');
            if (j > i + 2 && j < n && replacement[j] == '}') {
                AppendGroup(out, subject, match, int(group));
                i = j;
            } else {
                // Only the "$" is appended here; the "{" and anything after it are copied by later
                // iterations.
                out.append(c);
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

bool HasGroupReferences(QByteArrayView replacement)
{
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char c = replacement[i];
        const char next = replacement[i + 1];
        // These are the same pairs ExpandReplacement treats specially. A "${" without closing
        // digits counts as well, which is why the answer is only "may".
        if ((c == '\\' || c == '$') && (next == c || IsDigit(next) || (c == '$' && next == '{')))
            return true;
    }
    return false;
}

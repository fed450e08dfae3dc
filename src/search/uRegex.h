#pragma once

// Regular expressions over byte text (PCRE2, 8-bit code units).
//
// A pattern is compiled once and then matched against any number of subjects. Offsets are byte
// offsets into the subject. With roUtf8 the pattern and the subject are UTF-8 (a subject with
// invalid sequences still matches: they match nothing but themselves); without it every byte is
// one character and case folding is ASCII and Latin-1 only as PCRE2's default tables define it.
//
// Every match runs with a match limit, a depth limit and a heap limit (and a bounded JIT stack),
// so a pattern with catastrophic backtracking ends with rrError and a message instead of running
// for minutes.
//
// Thread use: one TRegex per thread. Find keeps its scratch data (match data, JIT stack) in the
// object, so two threads must not match through the same object at once.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

enum TRegexOption : unsigned {
    roNone = 0,
    roCaseInsensitive = 1,
    roUtf8 = 2,      // pattern and subject are UTF-8; \w, \d and case follow Unicode properties
    roMultiline = 4, // "^" and "$" also match at line breaks inside the subject
};

enum class TRegexResult { rrMatch, rrNoMatch, rrError };

struct TRegexMatch {
    // Byte offsets: the match is [Start, End). Groups[0] is the whole match; a group that took
    // no part in the match has Start and End -1.
    struct TSpan {
        qsizetype Start = -1;
        qsizetype End = -1;
    };
    QList<TSpan> Groups;

    qsizetype Start() const { return Groups.isEmpty() ? -1 : Groups[0].Start; }
    qsizetype End() const { return Groups.isEmpty() ? -1 : Groups[0].End; }
    qsizetype Length() const { return End() - Start(); }
};

class TRegex
{
public:
    // Limits of one Find call. The match limit counts backtracking steps; the depth limit bounds
    // nested backtracking; the heap limit is in kilobytes.
    static constexpr unsigned cMatchLimit = 5'000'000;
    static constexpr unsigned cDepthLimit = 100'000;
    static constexpr unsigned cHeapLimitKb = 64 * 1024;

    TRegex();
    ~TRegex();
    TRegex(TRegex&&) noexcept;
    TRegex& operator=(TRegex&&) noexcept;
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    // Compiles the pattern (JIT-compiled when the library offers it). On failure ErrorString()
    // holds the library's message and ErrorOffset() the byte offset in the pattern where
    // compiling stopped.
    bool Compile(QByteArrayView pattern, unsigned options = roNone);
    bool IsValid() const;
    // The number of capturing groups of the compiled pattern.
    int GroupCount() const;

    // The first match that starts at or after offset. The subject before offset still counts as
    // context (for "^", lookbehind and \b). rrError sets ErrorString() (a limit hit, for one).
    TRegexResult Find(QByteArrayView subject, qsizetype offset, TRegexMatch& match);
    // The match after previous, which Find returned for the same subject: it starts at or after
    // previous's end, and after an empty match it is never the same empty match again (the next
    // try starts one character further on, as every "find all" loop needs).
    TRegexResult FindNext(QByteArrayView subject, const TRegexMatch& previous, TRegexMatch& match);

    // The message of the last failed Compile or Find; empty when the last call succeeded.
    QString ErrorString() const;
    // For a failed Compile: the byte offset in the pattern; otherwise -1.
    qsizetype ErrorOffset() const;

private:
    TRegexResult Match(QByteArrayView subject, qsizetype offset, unsigned flags,
                       TRegexMatch& match);

    struct TData;
    std::unique_ptr<TData> d;
};

// The replacement text with references to the match's groups expanded: "$n", "${n}" and "\n"
// (n a group number, 0 the whole match) give the group's text, or nothing when the group took no
// part or does not exist. "\n" takes one digit; "$n" takes two when the pattern has that many
// groups ("$12" with 12 groups), else one ("$12" with 3 groups is group 1 and "2"); "${n}" takes
// any number. "$$" gives "$" and "\\" gives "\". Every other character, a backslash or "$"
// before anything else included, is kept as it is.
QByteArray ExpandReplacement(QByteArrayView replacement, QByteArrayView subject,
                             const TRegexMatch& match);

// Whether ExpandReplacement may give anything other than replacement itself.
bool HasGroupReferences(QByteArrayView replacement);

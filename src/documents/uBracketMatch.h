#pragma once

// The partner of the bracket or keyword at the caret, from a scheme's matching pairs.
//
// The token is the pair text that covers the character right of the caret; when there is none
// and the caret is not at the start of a line, the character left of it. Keywords are whole
// words. From an opening token the partner is sought forward, from a closing one backward,
// counting nested tokens of the same class: every opening text that ends with one of the same
// closing texts nests ("begin case … end end"). Tokens in strings and comments do not count; the
// caller says which positions those are (the window asks the lexer's styles).

#include "options/dmHL.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

struct TTextRange {
    qsizetype Start = 0; // byte offset
    qsizetype Length = 0;

    bool operator==(const TTextRange& other) const = default;
};

struct TPairHighlight {
    TTextRange Token;                  // at or left of the caret
    std::optional<TTextRange> Partner; // none: the token has no partner (shown alone)

    bool operator==(const TPairHighlight& other) const = default;
};

// Pascal and Visual Basic keywords match ignoring case; markup tags always do.
bool KeywordsIgnoreCaseOfScheme(const QString& schemeName);

class TBracketMatcher
{
public:
    // True for a position inside a string or a comment.
    using TPositionTest = std::function<bool(qsizetype position)>;
    // The class of a symbol at a position, where symbols of several embedded languages share
    // one scheme (the web family); without it every symbol pair stands for itself.
    using TClassAt = std::function<TMatchingPair::TTokenClass(qsizetype position)>;

    TBracketMatcher(const QList<TMatchingPair>& pairs, bool keywordsIgnoreCase);
    static TBracketMatcher ForScheme(const QString& schemeName);

    bool IsEmpty() const { return m_entries.empty(); }
    // False when no token can cover a byte: a caret between two such bytes has no partner.
    bool MayBePartOfToken(char byte) const { return m_tokenBytes[uchar(byte)]; }
    // The farthest the partner is sought from the token, in bytes; -1 (the default): no limit.
    void SetSearchLimit(qsizetype bytes) { m_searchLimit = bytes; }

    // Nothing when no pair text is at (or left of) the caret.
    std::optional<TPairHighlight> Find(QByteArrayView text, qsizetype caret,
                                       const TPositionTest& inStringOrComment = {},
                                       const TClassAt& classAt = {}) const;

private:
    struct TEntry {
        QByteArray Text; // lower case when matched ignoring case
        bool Open;
        TMatchingPair::TTokenClass Class;
        bool IgnoreCase;
    };
    struct TToken {
        TTextRange Range;
        QByteArray Key;
        TMatchingPair::TTokenClass Class;
    };
    struct TSearch;

    std::optional<TToken> TokenAt(QByteArrayView text, qsizetype position,
                                  const TPositionTest& inStringOrComment,
                                  const TClassAt& classAt) const;
    std::optional<TTextRange> Partner(QByteArrayView text, const TToken& token,
                                      const TPositionTest& inStringOrComment,
                                      const TClassAt& classAt) const;
    // The symbol texts of a class, longest first, each once.
    QList<QByteArray> SymbolTexts(TMatchingPair::TTokenClass tokenClass) const;

    struct TPair {
        QByteArray Open; // lower case when matched ignoring case
        QByteArray Close;
        TMatchingPair::TTokenClass Class;
    };

    QList<TPair> m_pairs;
    std::vector<TEntry> m_entries;
    bool m_keywordsIgnoreCase;
    qsizetype m_searchLimit = -1;
    std::array<bool, 256> m_tokenBytes{}; // bytes some pair text holds
};

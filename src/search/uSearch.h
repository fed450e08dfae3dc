#pragma once

// Search in files, per file: the line list that keeps each line's own terminator, and the matcher
// TSearch.
//
// Files are 8-bit text: every byte is one character, nothing is decoded, and case folding and
// word characters are ASCII only.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// A list of lines that remembers, for each, the terminator that ended it.
class TUnixStringList
{
public:
    enum TTerminator : quint8 { ltCrLf = 0, ltCr = 1, ltLf = 2, ltNone = 3 };

    // A line ends at CR LF, a lone CR, a lone LF or a zero byte; text after a zero byte is not
    // read. A text that ends with a terminator gives no empty last line.
    void SetText(QByteArrayView text);
    // Each line followed by its own terminator: an unchanged list gives back the text it was set
    // from (up to a zero byte).
    QByteArray Text() const;

    qsizetype Count() const { return m_lines.size(); }
    const QByteArray& Line(qsizetype index) const { return m_lines[index]; }
    void SetLine(qsizetype index, const QByteArray& line) { m_lines[index] = line; }
    TTerminator Terminator(qsizetype index) const { return TTerminator(m_terminators[index]); }
    void Clear();

private:
    QList<QByteArray> m_lines;
    QList<quint8> m_terminators;
};

// Raised by TSearch::Execute; the message is the text of a result line.
class ESearchError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TSearchMatch {
    qint64 Line = 0;         // 1-based
    qint64 Column = 0;       // 1-based, in the line as it reads after the replacements before it
    QByteArrayView LineText; // the line then (this occurrence already replaced when replacing)
};

class TRegex;

// Finds (and optionally replaces) the pattern in one file's text, line by line: a match never
// spans lines. A plain search runs over the whole text at once and only locates the lines around
// its matches, which gives the results of a line-by-line walk at a fraction of the cost.
class TSearch
{
public:
    TSearch();
    ~TSearch();
    TSearch(const TSearch&) = delete;
    TSearch& operator=(const TSearch&) = delete;

    void SetPattern(const QByteArray& pattern);
    void SetReplacement(const QByteArray& replacement) { m_replacement = replacement; }
    void SetMatchCase(bool on);
    void SetWholeWords(bool on) { m_wholeWords = on; }
    void SetRegExp(bool on);
    void SetReplace(bool on) { m_replace = on; }
    std::function<void(const TSearchMatch&)> OnMatch;

    // The text to search; it ends at its first zero byte. Shared, not copied, when it has none.
    // mayHoldZero false: the caller knows the text has no zero byte, and it is not looked for.
    void SetText(const QByteArray& text, bool mayHoldZero = true);
    // The text with the replacements made by the last Execute.
    QByteArray Text() const { return m_text; }

    // Reports every occurrence through OnMatch; true when there was one. Throws ESearchError
    // "Regular Expression Error: <message>" for an invalid expression or one that hits the
    // matcher's limits.
    bool Execute();

private:
    bool ExecutePlain();
    bool ExecuteRegExp();
    bool Qualifies(QByteArrayView line, qsizetype start) const;
    TRegex& Regex();

    QByteArray m_pattern;
    QByteArray m_comparePattern; // lower-cased unless matching case
    QByteArray m_replacement;
    bool m_matchCase = false;
    bool m_wholeWords = false;
    bool m_regExp = false;
    bool m_replace = false;
    QByteArray m_text;
    std::unique_ptr<TRegex> m_regex; // compiled on first use after the pattern or case changed
    bool m_regexReady = false;
};

// The line breaks of a text: CR LF, a lone CR and a lone LF each count once.
qint64 LineBreakCount(QByteArrayView text);
// ASCII letters lower-cased; every other byte kept.
QByteArray AsciiLower(QByteArrayView text);
// "0"-"9", "A"-"Z", "a"-"z" and "_".
bool IsWordByte(char c);

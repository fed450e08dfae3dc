#pragma once

// A lexer of ours for the languages Scintilla does not know, driven by a table per language:
// keywords, comment markers, string quotes, number prefixes and preprocessor lines. It styles
// only the range the editor asks for, starting at a line and resuming from the state the previous
// line ended in (inside a block comment or not), so a large file costs what is shown.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <Qsci/qscilexercustom.h>
#include <span>
#include <utility>

struct TLanguageTable {
    const char* Scheme;   // the catalogue scheme
    const char* Language; // what language() answers
    bool CaseSensitive = false;
    const char* Keywords = nullptr;      // blank-separated
    const char* Keywords2 = nullptr;     // a second class of words (functions, registers, ...)
    const char* Keywords2Name = nullptr; // its attribute name
    // Markers are "|"-separated. A marker that ends in a letter must end a word.
    const char* LineComments = nullptr;      // start a comment to the end of the line anywhere
    const char* LineStartComments = nullptr; // the same, only as the first thing on a line
    const char* BlockComments = nullptr;     // "open close" pairs, may span lines
    const char* StringQuotes = nullptr;      // each character opens and closes a one-line string
    char Escape = 0;                         // escapes the next character inside a string
    const char* Preprocessor = nullptr;      // prefixes that make a whole line a directive
    const char* NumberPrefixes = nullptr;    // prefixes of numbers that start with no digit
    const char* WordChars = nullptr;         // characters besides letters, digits and "_"
};

// The table for a scheme name; nullptr when the scheme has no table of ours.
const TLanguageTable* FindLanguageTable(const QString& schemeName);
std::span<const TLanguageTable> LanguageTables();

class TTableLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    enum {
        Default = 0,
        Comment,
        String,
        Keyword,
        Number,
        Preprocessor,
        Identifier,
        Symbol,
        Keyword2,
    };

    explicit TTableLexer(const TLanguageTable& table, QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

private:
    // Styles one line of bytes (without its line break) from a block-comment state (0 outside,
    // k + 1 inside pair k); sink(length, style) is called for consecutive runs covering the line.
    // Answers the state the line ends in.
    template<typename Sink>
    int StyleLine(const char* text, int length, int state, Sink&& sink) const;
    bool IsWordChar(unsigned char c) const { return m_wordChar[c]; }
    bool MatchAt(const char* text, int length, int at, const QByteArray& marker) const;
    int WordClass(const char* word, int length) const;

    const TLanguageTable& m_table;
    bool m_wordChar[256] = {};
    bool m_quote[256] = {};
    QList<QByteArray> m_lineComments;
    QList<QByteArray> m_lineStartComments;
    QList<std::pair<QByteArray, QByteArray>> m_blockComments;
    QList<QByteArray> m_preprocessor;
    QList<QByteArray> m_numberPrefixes;
    QSet<QByteArray> m_keywords;
    QSet<QByteArray> m_keywords2;
};

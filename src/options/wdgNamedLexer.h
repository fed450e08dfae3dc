#pragma once

// A Scintilla lexer chosen by name, for the languages that Scintilla knows but QScintilla has no
// lexer class for. Scintilla does the tokenising; the style table (numbers, attribute names and
// what each style stands for) and the keyword lists are ours.

#include "options/wdgLexerRoles.h"

#include <QString>
#include <Qsci/qscilexer.h>
#include <array>
#include <span>

struct TNamedLexerDef {
    const char* Scheme;    // the catalogue scheme this lexer paints
    const char* Language;  // what language() answers
    const char* LexerName; // the Scintilla lexer's name
    std::span<const TStyleDef> Styles;
    // Keyword sets in Scintilla's order (set 1 first); nullptr for an unused set. Lexers that
    // ignore letter case compare against lower-case lists.
    std::array<const char*, 5> Keywords;
};

// The definition for a scheme name; nullptr when the scheme does not use a named lexer.
const TNamedLexerDef* FindNamedLexerDef(const QString& schemeName);
std::span<const TNamedLexerDef> NamedLexerDefs();

class TNamedLexer : public QsciLexer
{
    Q_OBJECT

public:
    TNamedLexer(const TNamedLexerDef& def, QObject* parent = nullptr);

    const char* language() const override;
    const char* lexer() const override;
    QString description(int style) const override;
    const char* keywords(int set) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;

private:
    const TStyleDef* Find(int style) const;

    const TNamedLexerDef& m_def;
};

/*
 * Adapts a static TNamedLexerDef to QsciLexer: language() and lexer() hand back its names, and
 * style queries go through a linear search of its style table. A style missing from the table
 * falls back to the base QsciLexer colour and font and gets an empty description.
 * FindNamedLexerDef picks a definition by exact, case-sensitive scheme name and returns the first
 * match.
 */
#include "options/wdgNamedLexer.h"

TNamedLexer::TNamedLexer(const TNamedLexerDef& def, QObject* parent)
    : QsciLexer(parent)
    , m_def(def)
{
}

const char* TNamedLexer::language() const
{
    return m_def.Language;
}

const char* TNamedLexer::lexer() const
{
    return m_def.LexerName;
}

const TStyleDef* TNamedLexer::Find(int style) const
{
    for (const TStyleDef& def : m_def.Styles)
        if (def.Style == style)
            return &def;
    return nullptr;
}

QString TNamedLexer::description(int style) const
{
    const TStyleDef* def = Find(style);
    return def ? QString::fromLatin1(def->Name) : QString();
}

const char* TNamedLexer::keywords(int set) const
{
    // Scintilla numbers keyword sets from 1, so set 1 reads Keywords[0]; 0, negative sets and
    // anything above 5 give nullptr, as does an unused slot.
    if (set < 1 || set > int(m_def.Keywords.size()))
        return nullptr;
    return m_def.Keywords[set - 1];
}

QColor TNamedLexer::defaultColor(int style) const
{
    const TStyleDef* def = Find(style);
    return def ? RoleColor(def->Role) : QsciLexer::defaultColor(style);
}

QFont TNamedLexer::defaultFont(int style) const
{
    const TStyleDef* def = Find(style);
    return def ? RoleFont(def->Role, QsciLexer::defaultFont(style)) : QsciLexer::defaultFont(style);
}

const TNamedLexerDef* FindNamedLexerDef(const QString& schemeName)
{
    for (const TNamedLexerDef& def : NamedLexerDefs())
        if (schemeName == QLatin1String(def.Scheme))
            return &def;
    return nullptr;
}

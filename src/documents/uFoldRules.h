#pragma once

// Code-folding rules of the highlighter schemes: which texts open and close a fold region, and
// which texts start the strings and comments (skip regions) in which those texts do not count.
// TFoldScanner turns a rule set and a document into the editor's fold levels.
//
// Case: a rule set compares its letters ignoring case where its language does (Pascal, Visual
// Basic, Foxpro, NSIS, assembler and the HTML tags) and exactly otherwise (the C family, Perl,
// TeX, AWK, Modula-3, JavaScript and PHP code).

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct TFoldRuleSet;

struct TFoldRegion {
    enum TKind {
        frWord, // a keyword or tag text; a word region can end inside it when its close comes
        frChar, // a single bracket character; a close never ends a region across one of these
    };

    QByteArray Open;
    QByteArray Close;
    TKind Kind = frWord;
    // Matched as a whole word: where the text begins or ends with a letter, digit or underscore,
    // the neighbouring character must not be one.
    bool WholeWord = false;
    // The rules that hold between Open and Close (an embedded language) instead of the
    // surrounding ones; none: the surrounding rules go on inside the region.
    std::shared_ptr<const TFoldRuleSet> SubRules;
};

struct TSkipRegion {
    enum TKind {
        skString = 0,     // may span lines
        skBlock = 1,      // a block comment; may span lines
        skLineEnding = 2, // ends at its close text or at the end of the line, whichever is first
    };

    QByteArray Open;
    QByteArray Close; // empty: the region runs to the end of the line
    TKind Kind = skString;
    char Escape = 0; // 0: none; otherwise the character after it never closes the region
    // Quotes in markup are attribute values: they start a region only inside a tag, so an
    // apostrophe in running text ("don't") does not hide the tags after it.
    bool InTagOnly = false;
};

struct TFoldRuleSet {
    QList<TFoldRegion> Regions;
    QList<TSkipRegion> SkipRegions;
    bool CaseSensitive = true;
    // Texts that hold a region's open text but open nothing ("exit sub" is no new "sub").
    QList<QByteArray> InertWords;
    // Markup: the scanner follows whether it is between "<" and ">" (for InTagOnly).
    bool Markup = false;
};

// The folding rules of a scheme name; none for a scheme without code folding.
std::shared_ptr<const TFoldRuleSet> FoldRulesOfScheme(const QString& schemeName);

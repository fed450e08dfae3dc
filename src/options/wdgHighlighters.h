#pragma once

// The editor highlighters of the catalogue's schemes. Every scheme has one: a QScintilla lexer
// class where one fits the language, a Scintilla lexer chosen by name where Scintilla knows the
// language but QScintilla has no class for it, and otherwise our table-driven lexer. Plain text
// gets a lexer that marks links.
//
// Colours live in the catalogue (TdmHighlighters), keyed by attribute name; a lexer made here
// takes them when it is created and again whenever the catalogue reports a change of its scheme,
// so every page showing one scheme shows the same colours.

#include "options/dmHL.h"

#include <QList>
#include <QString>

class QFont;
class QObject;
class QsciLexer;

// Makes the catalogue take each built-in scheme's attributes, with their built-in colours, from
// its highlighter when they are first needed (BuiltInAttributes as its attribute source), and
// keeps the lexers made by CreateLexer in step with the catalogue: colour changes and web
// versions. Call once the catalogue and the application object exist (lexers need fonts);
// CreateLexer calls it for a catalogue that has neither an attribute source nor attributes yet. It
// takes the catalogue's attribute source, attribute-change and web-version handlers.
void InstallHighlighters(TdmHighlighters& highlighters);
// Registers every built-in scheme's attributes now (SetSchemeAttributes); colours the catalogue
// already holds for an attribute of the same name are kept.
void RegisterHighlighterAttributes(TdmHighlighters& highlighters);

// The attributes a scheme's highlighter paints with, with their built-in colours: its styles that
// have a description, named after it. Empty for an unknown scheme name.
QList<THighlighterAttribute> BuiltInAttributes(const QString& schemeName);

// A new highlighter for a scheme name with the highlighter's own colours; nullptr for an unknown
// name. The caller owns it (through parent).
QsciLexer* CreateLexerForScheme(const QString& schemeName, QObject* parent);

// A new highlighter for a position of the process's catalogue (GetHighlighters()), painted with
// the catalogue's current colours and styles of that position and following later changes, and,
// for the web schemes, with the current web versions. nullptr outside the catalogue.
QsciLexer* CreateLexer(int position, QObject* parent);

// The scheme name a lexer made by CreateLexer paints; empty for any other lexer.
QString SchemeOfLexer(const QsciLexer* lexer);

// Paints the lexer's styles with the attributes: foreground and background (clNone: the
// highlighter's own foreground and the lexer's defaultPaper(), which an editor with its own
// background sets with setDefaultPaper) and bold, italic and underline. Scintilla has no
// strike-out: that bit is kept but not shown.
void ApplyAttributes(QsciLexer* lexer, const QList<THighlighterAttribute>& attributes);

// The editor font for every style of the lexer, keeping each style's bold, italic and underline.
void SetLexerFont(QsciLexer* lexer, const QFont& font);

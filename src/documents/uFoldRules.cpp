/*
 * Builds the fold rule sets for highlighter scheme names. Each builder fills a new TFoldRuleSet
 * with fold regions (bracket characters or keyword pairs) and skip regions (strings and comments),
 * and Build picks a builder by exact scheme name. The HTML set embeds a JavaScript set for script
 * and style elements. The PHP set extends the HTML one with a code set between "<?" and "?>". An
 * unknown name gives a null pointer, which means no folding.
 */
#include "documents/uFoldRules.h"

#include <initializer_list>
#include <utility>

namespace
{

using TPair = std::pair<const char*, const char*>;
using TRules = std::shared_ptr<TFoldRuleSet>;

// wholeWord defaults to true, so a keyword such as "case" does not open inside a longer word like
// "showcase". No sub-rules are given, so the surrounding rules go on inside the region.
void AddWords(TFoldRuleSet& rules, std::initializer_list<TPair> pairs, bool wholeWord = true)
{
    for (const auto& [open, close] : pairs)
        rules.Regions.append({open, close, TFoldRegion::frWord, wholeWord, nullptr});
}

// Brackets are never whole-word. As frChar regions, a close text never ends a region across an
// open bracket.
void AddChars(TFoldRuleSet& rules, std::initializer_list<TPair> pairs)
{
    for (const auto& [open, close] : pairs)
        rules.Regions.append({open, close, TFoldRegion::frChar, false, nullptr});
}

// An escape of 0 means none. inTagOnly lets the region start only between "<" and ">" in a markup
// set.
void AddSkip(TFoldRuleSet& rules, const char* open, const char* close, TSkipRegion::TKind kind,
             char escape = 0, bool inTagOnly = false)
{
    rules.SkipRegions.append({open, close, kind, escape, inTagOnly});
}

// C, C++, C#, Java, ActionScript and DOT. A character literal takes the backslash escape as well
// as a string does: without it '\'' would leave a quote open and hide the rest of its line.
TRules CFamily(bool sharpRegions)
{
    auto rules = std::make_shared<TFoldRuleSet>();
    AddChars(*rules, {{"{", "}"}});
    AddWords(*rules, {{"case", "break"}, {"/*", "*/"}});
    if (sharpRegions)
        AddWords(*rules, {{"#region", "#endregion"}});
    // An empty close text makes a line comment run to the end of its line.
    AddSkip(*rules, "//", "", TSkipRegion::skLineEnding);
    AddSkip(*rules, "/*", "*/", TSkipRegion::skBlock);
    AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding, '\\');
    AddSkip(*rules, "'", "'", TSkipRegion::skLineEnding, '\\');
    return rules;
}

// Only double-quoted strings are skipped here, with no escape character.
TRules JavaScript()
{
    auto rules = std::make_shared<TFoldRuleSet>();
    AddChars(*rules, {{"{", "}"}});
    AddSkip(*rules, "//", "", TSkipRegion::skLineEnding);
    AddSkip(*rules, "/*", "*/", TSkipRegion::skBlock);
    AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding);
    return rules;
}

TRules Html()
{
    auto rules = std::make_shared<TFoldRuleSet>();
    // Tags fold whatever their letter case. Markup makes the scanner follow '<' and '>' so that
    // the InTagOnly quote skips below apply only inside tags.
    rules->CaseSensitive = false;
    rules->Markup = true;
    // The open texts leave out the '>' so that tags with attributes, such as "<div class=...>",
    // still open. Being whole-word, "<p" does not open at "<pre" because the 'r' after it is a
    // word byte.
    AddWords(*rules, {
                         {"<html", "</html>"},
                         {"<table", "</table>"},
                         {"<tr", "</tr>"},
                         {"<td", "</td>"},
                         {"<ul", "</ul>"},
                         {"<ol", "</ol>"},
                         {"<div", "</div>"},
                         {"<pre", "</pre>"},
                         {"<body", "</body>"},
                         {"<center", "</center>"},
                         {"<head", "</head>"},
                         {"<p", "</p>"},
                     });
    // One JavaScript set serves both elements. The compiler still gives each region its own
    // context, each of which ends at its own close tag.
    const auto script = JavaScript();
    // Inside the element the JavaScript rules replace the HTML ones until "</script>" is found.
    rules->Regions.append({"<script", "</script>", TFoldRegion::frWord, false, script});
    rules->Regions.append({"<style", "</style>", TFoldRegion::frWord, false, script});
    // Attribute quotes have no escape and count only inside a tag, so an apostrophe in running
    // text hides nothing.
    AddSkip(*rules, "'", "'", TSkipRegion::skLineEnding, 0, true);
    AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding, 0, true);
    AddSkip(*rules, "<!--", "-->", TSkipRegion::skBlock);
    return rules;
}

// PHP code takes the backslash escape in single-quoted strings too (see CFamily).
TRules Php()
{
    // Inside "<?" ... "?>" the code folds on braces and skips both quote kinds (each with a
    // backslash escape), "#" and "//" line comments, and block comments.
    auto code = std::make_shared<TFoldRuleSet>();
    AddChars(*code, {{"{", "}"}});
    AddSkip(*code, "\"", "\"", TSkipRegion::skLineEnding, '\\');
    AddSkip(*code, "'", "'", TSkipRegion::skLineEnding, '\\');
    AddSkip(*code, "#", "", TSkipRegion::skLineEnding);
    AddSkip(*code, "//", "", TSkipRegion::skLineEnding);
    AddSkip(*code, "/*", "*/", TSkipRegion::skBlock);

    // The PHP region is added to the full HTML set, so the markup around the code folds as well.
    auto rules = Html();
    rules->Regions.append({"<?", "?>", TFoldRegion::frWord, false, code});
    return rules;
}

TRules Pascal()
{
    auto rules = std::make_shared<TFoldRuleSet>();
    rules->CaseSensitive = false;
    // Several open texts share the close "end". The compiler adds that close token only once, and
    // the scanner ends the innermost open region whose close text matches. So in "begin case ...
    // end end", the first "end" ends the case.
    AddWords(*rules, {{"begin", "end"}, {"try", "end"}, {"case", "end"}, {"repeat", "until"}});
    // Pascal strings are skString: they have no escape character and may span lines.
    AddSkip(*rules, "'", "'", TSkipRegion::skString);
    AddSkip(*rules, "(*", "*)", TSkipRegion::skBlock);
    // Braces are block comments in this set, so they hide text instead of folding.
    AddSkip(*rules, "{", "}", TSkipRegion::skBlock);
    AddSkip(*rules, "//", "", TSkipRegion::skLineEnding);
    return rules;
}

TRules Perl()
{
    auto rules = std::make_shared<TFoldRuleSet>();
    AddChars(*rules, {{"{", "}"}});
    AddWords(*rules, {{"case", "break"}, {"/*", "*/"}});
    // These strings are skString with a backslash escape, so a quoted string may run over several
    // lines.
    AddSkip(*rules, "\"", "\"", TSkipRegion::skString, '\\');
    AddSkip(*rules, "'", "'", TSkipRegion::skString, '\\');
    AddSkip(*rules, "#", "", TSkipRegion::skLineEnding);
    AddSkip(*rules, "//", "", TSkipRegion::skLineEnding);
    AddSkip(*rules, "/*", "*/", TSkipRegion::skBlock);
    return rules;
}

// Leaving a routine or a loop early names its kind without opening one; a declared external
// routine has no end.
TRules VisualBasic()
{
    auto rules = std::make_shared<TFoldRuleSet>();
    rules->CaseSensitive = false;
    AddWords(*rules, {
                         {"type", "end type"},
                         {"sub", "end sub"},
                         {"function", "end function"},
                         {"if", "end if"},
                         {"for", "next"},
                         {"do", "until"},
                         {"select", "end select"},
                     });
    // Each inert word begins with a different byte from the open text it contains. Because the
    // scanner tries the tokens at the 'e' or 'd' first, "exit sub" is taken as one token, and its
    // "sub" is never seen on its own.
    rules->InertWords = {"exit sub", "exit function", "exit for",
                         "exit do",  "declare sub",   "declare function"};
    AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding, '\\');
    // An apostrophe starts a line comment: its close is empty, so it runs to the end of the line.
    AddSkip(*rules, "'", "", TSkipRegion::skLineEnding);
    // Skip opens are always matched as whole words. So "rem" starts a comment only as a word of
    // its own, in any letter case, and not inside "remove".
    AddSkip(*rules, "rem", "", TSkipRegion::skLineEnding);
    return rules;
}

// Brackets and keyword pairs only, with no skip regions; callers add their skips afterwards.
TRules Simple(std::initializer_list<TPair> chars, std::initializer_list<TPair> words,
              bool caseSensitive)
{
    auto rules = std::make_shared<TFoldRuleSet>();
    rules->CaseSensitive = caseSensitive;
    AddChars(*rules, chars);
    AddWords(*rules, words);
    return rules;
}

// Names are compared exactly, letter case included, and the first group that matches wins.
TRules Build(const QString& name)
{
    auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* candidate : names)
            if (name == QLatin1String(candidate))
                return true;
        return false;
    };
    if (is({"Pascal File"}))
        return Pascal();
    if (is({"C++ File", "Haskell C++", "ActionScript File", "DOT Graph Drawing Description",
            "Java File"}))
        return CFamily(false);
    if (is({"C# File"}))
        return CFamily(true);
    if (is({"HTML Document"}))
        return Html();
    // No scheme of the catalogue is named "Web"; the name is kept with "PHP File" all the same.
    if (is({"PHP File", "Web"}))
        return Php();
    if (is({"Javascript File"}))
        return JavaScript();
    // Braces with "//" line comments only; no strings are skipped, so braces inside quotes still
    // count.
    if (is({"Cascading Stylesheet", "Vrml97/X3D World"})) {
        auto rules = Simple({{"{", "}"}}, {}, true);
        AddSkip(*rules, "//", "", TSkipRegion::skLineEnding);
        return rules;
    }
    if (is({"AWK File", "Modula-3 File"})) {
        // Case-sensitive whole words, so a lower-case "begin" does not fold.
        auto rules = Simple({}, {{"BEGIN", "END"}}, true);
        AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding);
        return rules;
    }
    if (is({"TeX File"}))
        return Simple({}, {{"\\begin", "\\end"}}, true);
    if (is({"Perl File"}))
        return Perl();
    if (is({"x86 Assembly File", "68HC11 Assembler"})) {
        // Two-word open and close texts, matched as whole words with letter case ignored.
        auto rules = Simple({}, {{"code segment", "code end"}}, false);
        AddSkip(*rules, ";", "", TSkipRegion::skLineEnding);
        return rules;
    }
    if (is({"Foxpro File"})) {
        auto rules =
            Simple({}, {{"if", "endif"}, {"for", "endfor"}, {"do case", "endcase"}}, false);
        AddSkip(*rules, "'", "'", TSkipRegion::skLineEnding);
        AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding);
        // A single '&' starts a skip to the end of the line, so "&&" does as well.
        AddSkip(*rules, "&", "", TSkipRegion::skLineEnding);
        return rules;
    }
    if (is({"Text File"}))
        return Simple({{"{", "}"}, {"(", ")"}, {"[", "]"}}, {}, true);
    if (is({"Visual Basic File"}))
        return VisualBasic();
    if (is({"NSIS Script"})) {
        auto rules = Simple({}, {{"function", "functionend"}, {"section", "sectionend"}}, false);
        AddSkip(*rules, ";", "", TSkipRegion::skLineEnding);
        AddSkip(*rules, "\"", "\"", TSkipRegion::skLineEnding);
        return rules;
    }
    // Any other name gets no rules; FoldRulesOfScheme passes the null pointer on.
    return nullptr;
}

} // namespace

std::shared_ptr<const TFoldRuleSet> FoldRulesOfScheme(const QString& schemeName)
{
    // Each call builds new sets; nothing is cached between calls.
    return Build(schemeName);
}

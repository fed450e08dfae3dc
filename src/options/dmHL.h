#pragma once

// The highlighter catalogue: the ordered list of language schemes that text pages are shown with.
// A page, a menu item, a history record and a script refer to a scheme by its position.
//
// The catalogue holds each scheme's name, file filter and attributes (the named colour and style
// sets its highlighter paints with). The highlighters themselves live with the editor control: the
// window layer registers the attributes each scheme's highlighter offers (SetSchemeAttributes, or
// on demand through SetAttributeSource) and listens for colour changes
// (SetAttributesChangedHandler), so the catalogue, the stored colours and the filters stay
// testable without a display.
//
// Positions are those of this run: the 65 built-in schemes less the ones "notUsedHL" switches off
// at start-up. Built-in positions (BuiltInSchemes) are used only by the switch-off list.

#include "options/uGeneralOptions.h"
#include "platform/uColors.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// Style bits of an attribute, as stored in "Style".
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
inline constexpr int cFontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

struct THighlighterAttribute {
    QString Name;    // as the highlighter names it; also the stored key name
    int StyleId = 0; // the editor control's style number this attribute paints
    TColor Foreground = clNone;
    TColor Background = clNone;
    int Style = 0; // TFontStyleBits

    bool operator==(const THighlighterAttribute& other) const = default;
};

struct TSchemeEntry {
    QString Name;
    QString Filter; // description "|" patterns
    QList<THighlighterAttribute> Attributes;
    // For a multi-language scheme ("ASP File"): the catalogue names of its own schemes after the
    // first, whose colours are loaded with it.
    QStringList SubSchemes;
};

// One matching pair for the bracket and keyword partner highlight. A pair matches only between
// tokens of its class; the web family keeps the symbols of its three embedded languages apart.
struct TMatchingPair {
    QString Open;
    QString Close;
    enum TTokenClass {
        tcSymbol,
        tcKeyword,
        tcCssSymbol,    // inside an embedded style sheet
        tcScriptSymbol, // inside an embedded script
        tcPhpSymbol,    // inside PHP code
        tcTag,          // markup tag delimiters
    } Class = tcSymbol;

    bool operator==(const TMatchingPair& other) const = default;
};

// The web highlighters whose language versions follow the general group.
enum TWebHighlighter { whHTML, whCSS, whPHP, whWML };

// The version indices a web highlighter has been told (indices as the general group keeps them).
struct TWebVersions {
    int Html = 6;
    int Css = 2;
    int Php = 1;
    int Wml = 2;

    bool operator==(const TWebVersions& other) const = default;
};

// What each web highlighter knows of the four versions. A version reaches only the highlighters
// that honour it: HTML and CSS reach the HTML, style sheet and PHP highlighters, PHP those three
// and WML, WML only WML; the other fields of a highlighter keep what it was told before.
class TWebVersionHolder
{
public:
    const TWebVersions& Versions(TWebHighlighter highlighter) const;
    // An index outside the version's item list is ignored.
    void SetVersion(TGeneralOptions::TWebVersion which, int index);
    // Called once for every highlighter a SetVersion reaches, with its new versions in place.
    void SetChangedHandler(std::function<void(TWebHighlighter)> handler);

private:
    std::array<TWebVersions, 4> m_versions{};
    std::function<void(TWebHighlighter)> m_changed;
};

// The web highlighter a scheme name uses; none for schemes without versions.
std::optional<TWebHighlighter> WebHighlighterOfScheme(const QString& schemeName);
// The schemes of the one web highlighter family: "HTML Document", "Cascading Stylesheet",
// "Javascript File", "PHP File", "XML Document" and "WML Document".
bool IsWebFamilyScheme(const QString& schemeName);
// The matching pairs of a scheme name; empty for schemes without pairs.
QList<TMatchingPair> MatchingPairsOfScheme(const QString& schemeName);

class TdmHighlighters
{
public:
    // The 65 built-in schemes in their order, before any is switched off. Attributes are empty:
    // the window layer registers them.
    static const QList<TSchemeEntry>& BuiltInSchemes();

    TdmHighlighters();

    int Count() const;
    // An empty entry for a position outside 0..Count()-1. Its attributes are asked of the
    // attribute source first when it has not registered them yet.
    const TSchemeEntry& Entry(int position) const;
    // The name alone: never asks the attribute source (a list of every scheme by name builds no
    // highlighter). Empty outside 0..Count()-1.
    const QString& SchemeName(int position) const;
    int IndexOfScheme(const QString& name) const; // exact name, -1 when none

    // The window layer's highlighters tell the catalogue which attributes they paint with and their
    // built-in colours; keyed by scheme name so switched-off entries do not shift anything. An
    // attribute the scheme already has keeps its current colours and style (a highlighter made
    // again for a new page does not undo loaded colours); the list's order and style ids win.
    void SetSchemeAttributes(const QString& schemeName,
                             const QList<THighlighterAttribute>& attributes);
    // The attributes of a scheme's highlighter, by scheme name; building a highlighter is slow,
    // so each scheme's are asked for only the first time anything reads or changes them, and
    // registered as SetSchemeAttributes would. Schemes registered before are not asked again.
    using TAttributeSource = std::function<QList<THighlighterAttribute>(const QString& schemeName)>;
    void SetAttributeSource(TAttributeSource source);
    bool HasAttributeSource() const { return bool(m_source); }
    // Called with a position whenever its attributes' colours or styles change (load, edit).
    void SetAttributesChangedHandler(std::function<void(int position)> handler);
    void NotifyAttributesChanged(int position);
    // An edit of one attribute's colours and style (the colour page); notifies. False when the
    // position or attribute does not exist.
    bool SetAttribute(int position, const THighlighterAttribute& attribute);
    // Replaces the attributes' colours and styles without notifying (the stored colours are read
    // in bulk; LoadScheme notifies once).
    void ReplaceAttributes(int position, const QList<THighlighterAttribute>& attributes);
    void SetFilter(int position, const QString& filter);

    // First position whose filter contains pattern + ")", ";" or ","; -1 when none. pattern is
    // "*" + the extension with its dot, already in lower case; letter case counts.
    int FindSchemeByExtension(const QString& pattern) const;
    // The position for a file being opened. With "SavePos" on, a history record's scheme name
    // decides: its position, or nothing (the page keeps no highlighter) for an unknown name.
    // Otherwise a name without extension or ending in a dot gets position 2, and the extension
    // (lowered) is looked up, position 0 when no scheme claims it.
    std::optional<int> SchemeForOpenedFile(const QString& fileName,
                                           const std::optional<QString>& historySchemeName,
                                           bool savePos) const;
    // "|" + filter for every position, in order: what the Open dialog appends to its own filters.
    QString DialogFilters() const;

    // Matching pairs of a position's scheme, chosen by name; empty for schemes without pairs.
    QList<TMatchingPair> MatchingPairs(int position) const;
    // The web family also seeks the partner of the HTML tag at the caret before its pairs.
    bool IsWebFamily(int position) const;

    // Start-up: removes the entries the "notUsedHL" text switches off. Always starts again from
    // the full catalogue, so calling it twice does not remove more.
    void ApplyNotUsed(const QString& notUsedText);
    // Reads the root value "notUsedHL" and applies it.
    void ApplyStoredNotUsed();
    // Names of built-in positions 1.. (the switch-off dialog's list).
    QStringList SwitchOffNames() const;
    // This run's switched-off entries as positions in SwitchOffNames, ascending.
    QList<int> SwitchedOffList() const;
    // The switch-off dialog's OK: the unchecked list positions become this run's list, and their
    // text is stored as "notUsedHL" (also when empty). The catalogue changes at the next start.
    void ConfirmSwitchOff(const QList<int>& uncheckedListPositions);

    TWebVersionHolder& WebVersions() { return m_webVersions; }
    const TWebVersionHolder& WebVersions() const { return m_webVersions; }

private:
    int BuiltInIndex(int position) const;
    // Asks the source for the attributes of a built-in index once. Const because reading an
    // entry asks: only the attributes change, in place, and no reference to an entry moves.
    void EnsureAttributes(int index) const;

    // Every built-in scheme, with its current attributes and filter. Never shared with another
    // list, so that writing an entry's attributes leaves references to entries valid.
    mutable QList<TSchemeEntry> m_all;
    mutable QList<bool> m_registered; // by built-in index: the attributes are in m_all
    TAttributeSource m_source;
    QList<int> m_positions;   // built-in index of each position of this run
    QList<int> m_switchedOff; // list positions, ascending
    std::function<void(int)> m_changed;
    TWebVersionHolder m_webVersions;
};

// The "notUsedHL" text of switched-off list positions: "p-" for each, in the given order.
QString NotUsedText(const QList<int>& listPositions);
// The list positions a "notUsedHL" text names, ascending and once each: parts split at "-" and
// trimmed; a part that is no number, or names no list position of a catalogue of catalogueCount
// entries, is dropped. List position n is catalogue position n + 1, so position 0 never appears.
QList<int> ParseNotUsed(const QString& text, int catalogueCount);

// The process's catalogue, created on the first call.
TdmHighlighters& GetHighlighters();
// Frees the catalogue; the next GetHighlighters() creates a fresh one. For tests.
void ResetHighlighters();
// Makes the general group's web version setters and Load reach the catalogue's web highlighters.
void ConnectWebVersions(TGeneralOptions& general);

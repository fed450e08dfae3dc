/*
 * Maps catalogue scheme names to lexer objects, derives each scheme's built-in attribute list from
 * a throwaway lexer, and paints lexers with catalogue attributes. CreateLexer tags each lexer with
 * its scheme name in a dynamic property and records it in a process-wide list of guarded pointers.
 * The handlers that InstallHighlighters registers on the catalogue walk that list, match lexers by
 * the property and repaint them when colours or web versions change. Lexers made only through
 * CreateLexerForScheme carry no property and are never repainted.
 */
#include "options/wdgHighlighters.h"

#include "options/wdgLinkLexer.h"
#include "options/wdgNamedLexer.h"
#include "options/wdgTableLexer.h"
#include "options/wdgWebLexers.h"

#include <QFontDatabase>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qscilexeridl.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexervhdl.h>
#include <Qsci/qscilexerxml.h>

namespace
{
// Dynamic property holding the scheme name, set by CreateLexer and read by SchemeOfLexer.
constexpr char cSchemeProperty[] = "tessaryScheme";

using TFactory = QsciLexer* (*)(QObject* parent);
// One scheme name and the factory for its lexer class. Lookup is an exact, case-sensitive name
// match in table order.
struct TClassChoice {
    const char* Scheme;
    TFactory Create;
};

// Lets each table row hold a plain function pointer. The new lexer is owned by parent when one is
// given.
template<typename T>
QsciLexer* Make(QObject* parent)
{
    return new T(parent);
}

// Schemes painted by a QScintilla lexer class (ours where versions or keywords differ).
constexpr TClassChoice cClassChoices[] = {
    {"MS-DOS Batch File", Make<QsciLexerBatch>},
    {"HTML Document", Make<THtmlLexer>},
    {"ASP File", Make<TAspLexer>}, // ASP script between <% and %> is the lexer's own
    {"C++ File", Make<QsciLexerCPP>},
    {"Cascading Stylesheet", Make<TCssLexer>},
    {"Fortran File", Make<QsciLexerFortran77>}, // *.for is fixed-form source
    {"CORBA IDL file", Make<QsciLexerIDL>},
    {"INI File", Make<QsciLexerProperties>},
    {"Java File", Make<QsciLexerJava>},
    {"Javascript File", Make<QsciLexerJavaScript>},
    {"Pascal File", Make<QsciLexerPascal>},
    {"Perl File", Make<QsciLexerPerl>},
    {"PHP File", Make<THtmlLexer>},
    {"Python File", Make<QsciLexerPython>},
    {"SQL File", Make<QsciLexerSQL>},
    {"XML Document", Make<QsciLexerXML>},
    {"UNIX Shell Scripts", Make<QsciLexerBash>},
    {"Tcl/Tk Files", Make<QsciLexerTCL>},
    {"C# File", Make<QsciLexerCSharp>},
    {"Ruby File", Make<QsciLexerRuby>},
    {"ActionScript File", Make<TActionScriptLexer>},
    {"Lua Script", Make<QsciLexerLua>},
    {"VHDL", Make<QsciLexerVHDL>},
    {"WML Document", Make<QsciLexerXML>},
};

// The catalogue's own colours where the highlighter's differ. FontStyle -1 keeps the
// highlighter's bold and italic.
struct TColorOverride {
    const char* Scheme;
    // A style number of that scheme's lexer, matched against the lexer's described styles.
    int Style;
    TColor Foreground;
    int FontStyle;
};
// Built with RGBColor so it uses the same packing as the other TColor constants.
constexpr TColor clTeal = RGBColor(0, 128, 128);
// Applied in BuiltInAttributes on top of the lexer's defaults, only for a matching scheme and
// style. The loop does not stop at the first match, so a later row for the same pair would win.
// Backgrounds are never touched.
constexpr TColorOverride cOverrides[] = {
    {"C++ File", QsciLexerCPP::Comment, clGreen, -1},
    {"C++ File", QsciLexerCPP::CommentLine, clGreen, -1},
    {"C++ File", QsciLexerCPP::CommentDoc, clGreen, -1},
    {"C++ File", QsciLexerCPP::CommentLineDoc, clGreen, -1},
    {"C++ File", QsciLexerCPP::PreProcessor, clRed, -1},
    {"C++ File", QsciLexerCPP::PreProcessorComment, clRed, -1},
    {"C++ File", QsciLexerCPP::Keyword, clBlue, 0},
    {"C++ File", QsciLexerCPP::Number, clTeal, fsBold},
    {"C++ File", QsciLexerCPP::DoubleQuotedString, clMaroon, -1},
    {"C++ File", QsciLexerCPP::SingleQuotedString, clMaroon, -1},
    {"C++ File", QsciLexerCPP::RawString, clMaroon, -1},
    {"Pascal File", QsciLexerPascal::Comment, clNavy, -1},
    {"Pascal File", QsciLexerPascal::CommentParenthesis, clNavy, -1},
    {"Pascal File", QsciLexerPascal::CommentLine, clNavy, -1},
    {"Pascal File", QsciLexerPascal::PreProcessor, clRed, -1},
    {"Pascal File", QsciLexerPascal::PreProcessorParenthesis, clRed, -1},
    {"Pascal File", QsciLexerPascal::SingleQuotedString, clNavy, -1},
    {"Pascal File", QsciLexerPascal::Character, clNavy, -1},
    {"Pascal File", QsciLexerPascal::Asm, clLime, -1},
};

TColor ToTColor(const QColor& color)
{
    // Alpha is dropped.
    return RGBColor(color.red(), color.green(), color.blue());
}

QColor ToQColor(TColor color)
{
    // ColorToRGB resolves system colours to their current RGB first. Callers pass no marker
    // values.
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// Markers meaning "use the highlighter's own value" in ApplyAttributes.
bool IsNoColor(TColor color)
{
    return color == clNone || color == clDefault || color == clAutomatic;
}

// Packs the four font flags into fs bits; a bold italic font gives fsBold | fsItalic.
int FontStyleOf(const QFont& font)
{
    return (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
           (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
}

// The styles whose descriptions are attributes. The C-family lexers describe a second, greyed
// copy of every style from 64 on for code a preprocessor condition leaves out: those keep the
// lexer's own colours.
QList<int> AttributeStyles(const QsciLexer* lexer)
{
    // qobject_cast also matches lexers derived from QsciLexerCPP, so they are cut at 64 too.
    const int limit = qobject_cast<const QsciLexerCPP*>(lexer) ? 64 : 256;
    QList<int> styles;
    for (int style = 0; style < limit; ++style) {
        if (style >= 32 && style < 40) // Scintilla's own styles: margins, braces, guides
            continue;
        // An empty description marks a style the lexer does not use.
        if (!lexer->description(style).isEmpty())
            styles.append(style);
    }
    return styles;
}

// Function-local static list of QPointer entries. A destroyed lexer leaves a null entry, which
// every user prunes with removeAll before walking the list.
QList<QPointer<QsciLexer>>& LiveLexers()
{
    static QList<QPointer<QsciLexer>> lexers;
    return lexers;
}

// Dispatches on the lexer class. HTML lexers take the HTML and PHP versions, CSS lexers the CSS
// version, and any other lexer is left as it is.
void ApplyWebVersions(QsciLexer* lexer, const TWebVersions& versions)
{
    if (auto* html = qobject_cast<THtmlLexer*>(lexer))
        html->SetVersions(versions.Html, versions.Php);
    else if (auto* css = qobject_cast<TCssLexer*>(lexer))
        css->SetCssVersion(versions.Css);
}

// Repaints only the live lexers whose scheme property equals the entry's name.
void ReapplyScheme(const TSchemeEntry& entry)
{
    QList<QPointer<QsciLexer>>& lexers = LiveLexers();
    lexers.removeAll(QPointer<QsciLexer>());
    for (const QPointer<QsciLexer>& lexer : lexers)
        if (SchemeOfLexer(lexer) == entry.Name)
            ApplyAttributes(lexer, entry.Attributes);
}
} // namespace

// First match wins: "Text File", then the class table, then the named Scintilla lexers, then the
// language tables. The scheme property is not set here.
QsciLexer* CreateLexerForScheme(const QString& schemeName, QObject* parent)
{
    if (schemeName == QLatin1String("Text File"))
        return new TLinkLexer(parent);
    for (const TClassChoice& choice : cClassChoices)
        if (schemeName == QLatin1String(choice.Scheme))
            return choice.Create(parent);
    if (const TNamedLexerDef* def = FindNamedLexerDef(schemeName))
        return new TNamedLexer(*def, parent);
    if (const TLanguageTable* table = FindLanguageTable(schemeName))
        return new TTableLexer(*table, parent);
    return nullptr;
}

// Results are cached per name for the life of the process. An unknown name returns before the
// insert, so it is never cached and each call tries to create a lexer again.
QList<THighlighterAttribute> BuiltInAttributes(const QString& schemeName)
{
    static QHash<QString, QList<THighlighterAttribute>> cache;
    if (const auto it = cache.constFind(schemeName); it != cache.constEnd())
        return *it;
    QList<THighlighterAttribute> attributes;
    // Made without a parent and deleted by the scoped pointer when the function returns.
    QScopedPointer<QsciLexer> lexer(CreateLexerForScheme(schemeName, nullptr));
    if (!lexer)
        return attributes;
    // A style whose paper equals the lexer's overall paper gets background clNone, so it follows
    // whatever background the editor sets.
    const QColor paper = lexer->defaultPaper();
    QSet<QString> names;
    for (int style : AttributeStyles(lexer.get())) {
        THighlighterAttribute attribute;
        attribute.Name = lexer->description(style);
        // The catalogue keys colours by attribute name, so names must be unique. Styles run in
        // ascending order: if styles 1 and 5 are both described "Comment", style 1 keeps "Comment"
        // and style 5 becomes "Comment (5)".
        if (names.contains(attribute.Name))
            attribute.Name += QStringLiteral(" (%1)").arg(style);
        names.insert(attribute.Name);
        attribute.StyleId = style;
        attribute.Foreground = ToTColor(lexer->defaultColor(style));
        const QColor background = lexer->defaultPaper(style);
        attribute.Background = background == paper ? clNone : ToTColor(background);
        attribute.Style = FontStyleOf(lexer->defaultFont(style));
        for (const TColorOverride& row : cOverrides) {
            if (schemeName != QLatin1String(row.Scheme) || row.Style != style)
                continue;
            attribute.Foreground = row.Foreground;
            if (row.FontStyle >= 0)
                attribute.Style = row.FontStyle;
        }
        attributes.append(attribute);
    }
    // A known scheme with no described styles caches an empty list.
    cache.insert(schemeName, attributes);
    return attributes;
}

void RegisterHighlighterAttributes(TdmHighlighters& highlighters)
{
    // Fetches each scheme through BuiltInAttributes, so every scheme's throwaway lexer is built
    // once and then served from the cache.
    for (const TSchemeEntry& entry : TdmHighlighters::BuiltInSchemes())
        highlighters.SetSchemeAttributes(entry.Name, BuiltInAttributes(entry.Name));
}

void InstallHighlighters(TdmHighlighters& highlighters)
{
    // The catalogue calls BuiltInAttributes itself when a scheme's attributes are first needed.
    highlighters.SetAttributeSource(BuiltInAttributes);
    // The handlers live in the catalogue they refer to, so the reference cannot outlive it.
    highlighters.SetAttributesChangedHandler(
        [&highlighters](int position) { ReapplyScheme(highlighters.Entry(position)); });
    highlighters.WebVersions().SetChangedHandler([&highlighters](TWebHighlighter which) {
        QList<QPointer<QsciLexer>>& lexers = LiveLexers();
        lexers.removeAll(QPointer<QsciLexer>());
        for (const QPointer<QsciLexer>& lexer : lexers)
            if (WebHighlighterOfScheme(SchemeOfLexer(lexer)) == which)
                ApplyWebVersions(lexer, highlighters.WebVersions().Versions(which));
    });
}

// Steps: check bounds, install lazily, create, tag, set the font, paint, apply web versions,
// register. The font comes before the attributes because SetLexerFont copies each style's current
// flags, which ApplyAttributes then overwrites with the catalogue's. The tag comes before
// registering so the handlers can match the lexer.
QsciLexer* CreateLexer(int position, QObject* parent)
{
    TdmHighlighters& highlighters = GetHighlighters();
    if (position < 0 || position >= highlighters.Count())
        return nullptr;
    // Installs only when the catalogue has neither an attribute source nor attributes for this
    // entry. The entry reference below is taken after this call, so it sees what the install
    // produced.
    if (!highlighters.HasAttributeSource() && highlighters.Entry(position).Attributes.isEmpty())
        InstallHighlighters(highlighters);
    const TSchemeEntry& entry = highlighters.Entry(position);
    QsciLexer* lexer = CreateLexerForScheme(entry.Name, parent);
    if (!lexer)
        return nullptr;
    lexer->setProperty(cSchemeProperty, entry.Name);
    SetLexerFont(lexer, QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ApplyAttributes(lexer, entry.Attributes);
    if (const std::optional<TWebHighlighter> web = WebHighlighterOfScheme(entry.Name))
        ApplyWebVersions(lexer, highlighters.WebVersions().Versions(*web));
    // Prunes dead entries so the list does not grow with destroyed lexers.
    LiveLexers().removeAll(QPointer<QsciLexer>());
    LiveLexers().append(lexer);
    return lexer;
}

QString SchemeOfLexer(const QsciLexer* lexer)
{
    // A lexer without the property yields the empty string of an invalid QVariant.
    return lexer ? lexer->property(cSchemeProperty).toString() : QString();
}

// Styles out of range, or undescribed by this lexer, are skipped, so attributes made for another
// lexer do no harm. Markers fall back to the style's default colour and the lexer's overall paper.
// All four font flags are set from the bits, so Style 0 clears bold as well: fsBold | fsItalic
// gives bold italic without underline.
void ApplyAttributes(QsciLexer* lexer, const QList<THighlighterAttribute>& attributes)
{
    if (!lexer)
        return;
    for (const THighlighterAttribute& attribute : attributes) {
        const int style = attribute.StyleId;
        if (style < 0 || style > 255 || lexer->description(style).isEmpty())
            continue;
        lexer->setColor(IsNoColor(attribute.Foreground) ? lexer->defaultColor(style)
                                                        : ToQColor(attribute.Foreground),
                        style);
        lexer->setPaper(IsNoColor(attribute.Background) ? lexer->defaultPaper()
                                                        : ToQColor(attribute.Background),
                        style);
        // Starts from the style's current font so family and size set by SetLexerFont are kept.
        QFont font = lexer->font(style);
        font.setBold(attribute.Style & fsBold);
        font.setItalic(attribute.Style & fsItalic);
        font.setUnderline(attribute.Style & fsUnderline);
        font.setStrikeOut(attribute.Style & fsStrikeOut);
        lexer->setFont(font, style);
    }
}

// Sets the default font, then gives every described style the new family and size while keeping
// that style's own flags. The loop covers all 256 styles, so the greyed copies from 64 up that
// AttributeStyles leaves out get the font too.
void SetLexerFont(QsciLexer* lexer, const QFont& font)
{
    if (!lexer)
        return;
    lexer->setDefaultFont(font);
    for (int style = 0; style < 256; ++style) {
        if (lexer->description(style).isEmpty())
            continue;
        const QFont current = lexer->font(style);
        QFont styled = font;
        styled.setBold(current.bold());
        styled.setItalic(current.italic());
        styled.setUnderline(current.underline());
        styled.setStrikeOut(current.strikeOut());
        lexer->setFont(styled, style);
    }
}

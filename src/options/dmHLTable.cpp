// The built-in catalogue and the matching pairs of the language families.

#include "options/dmHL.h"

#include <iterator>

namespace
{
// One catalogue row: a scheme name and its filter, a description followed by "|" and the patterns
// separated by ";".
struct TBuiltInRow {
    const char* Name;
    const char* Filter;
};

// Order is identity: pages, history records, menus and scripts refer to a scheme by position.
// Filters are kept exactly as shipped, including Pascal's blank before "*.~pas" and descriptions
// that list fewer extensions than their patterns.
constexpr TBuiltInRow cBuiltIn[] = {
    {"Text File", "Text Files (*.txt)|*.txt"},                                       // 0
    {"MS-DOS Batch File", "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"},           // 1
    {"HTML Document", "HTML Document (*.htm,*.html)|*.htm;*.html"},                  // 2
    {"ASP File", "ASP Files (*.asp)|*.asp"},                                         // 3
    {"Msg file", "Msg Files (*.msg)|*.msg"},                                         // 4
    {"Baan 4GL File", "Baan 4GL Files (*.cln)|*.cln"},                               // 5
    {"CA-Clipper File", "CA-Clipper Files (*.prg,*.ch,*.inc)|*.prg;*.ch;*.inc"},     // 6
    {"Cache File", "Cache Files (*.mac,*.inc,*.int)|*.mac;*.inc;*.int"},             // 7
    {"CPM report", "CPM Reports (*.rdf;*.rif;*.rmf;*.rxf)|*.rdf;*.rif;*.rmf;*.rxf"}, // 8
    {"C++ File", "C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp"},             // 9
    {"Cascading Stylesheet", "Cascading Stylesheets (*.css)|*.css"},                 // 10
    {"Fortran File", "Fortran Files (*.for)|*.for"},                                 // 11
    {"Borland Form File", "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm"},           // 12
    {"Foxpro File", "Foxpro Files (*.prg)|*.prg"},                                   // 13
    {"CORBA IDL file", "CORBA IDL Files (*.idl)|*.idl"},                             // 14
    {"INI File", "INI Files (*.ini,*.reg)|*.ini;*.reg"},                             // 15
    {"Java File", "Java Files (*.java)|*.java"},                                     // 16
    {"Javascript File", "Javascript Files (*.js)|*.js"},                             // 17
    {"Pascal File",
     "Pascal Files (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc; *.~pas;*.~dfm"}, // 18
    {"Modula-3 File", "Modula-3 Files (*.m3)|*.m3"},                                   // 19
    {"Perl File", "Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi"},                     // 20
    {"PHP File", "PHP Files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc"}, // 21
    {"Python File", "Python Files (*.py)|*.py"},                                       // 22
    {"SQL File", "SQL Files (*.sql)|*.sql"},                                           // 23
    {"Visual Basic File", "Visual Basic Files (*.bas)|*.bas"},                         // 24
    {"VBScript File", "VBScript Files (*.vbs)|*.vbs"},                                 // 25
    {"x86 Assembly File", "x86 Assembly Files (*.asm)|*.asm"},                         // 26
    {"XML Document", "XML Document "
                     "(*.xml,*.xsd,*.xsl,*.xslt,*.dtd;*.rdf;*.xul)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*"
                     ".rdf;*.xul"},                                                         // 27
    {"UNIX Shell Scripts", "UNIX Shell Scripts (*.sh,*gbs,*.conf)|*.sh;*.gbs;*.conf"},      // 28
    {"Progress Files", "Progress Files (*.w;*.p;*.i)|*.w;*.p;*.i"},                         // 29
    {"Standard ML Files", "Standard ML Files (*.sml)|*.sml"},                               // 30
    {"Modelica Files", "Modelica Files (*.mo)|*.mo"},                                       // 31
    {"Gembase Files", "Gembase Files (*.dml;*.gem)|*.dml;*.gem"},                           // 32
    {"Semanta DD Files", "Semanta DD Files (*.sdd)|*.sdd"},                                 // 33
    {"Tcl/Tk Files", "Tcl/Tk Files (*.tcl)|*.tcl"},                                         // 34
    {"DSP Files", "DSP Files (*.dsp;*.inc)|*.dsp;*.inc"},                                   // 35
    {"Kix Scripts", "KiXtart Scripts (*.kix)|*.kix"},                                       // 36
    {"GW-TEL Script Files", "GW-TEL Script Files (*.gws)|*.gws"},                           // 37
    {"C# File", "C# Files (*.cs)|*.cs"},                                                    // 38
    {"TeX File", "TeX Files (*.tex)|*.tex"},                                                // 39
    {"Ruby File", "Ruby Files (*.rb,*.rbw)|*.rb;*.rbw"},                                    // 40
    {"AWK File", "AWK Scripts (*.awk)|*.awk"},                                              // 41
    {"Cobol File", "COBOL Files (*.cbl;*.cob)|*.cbl;*.cob"},                                // 42
    {"Haskell C++", "C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp"},                 // 43
    {"68HC11 Assembler", "68HC11 Assembler Files (*.hc11,*.asm,*.asc)|*.hc11;*.asm;*.asc"}, // 44
    {"HP48", "HP48 Files (*.s,*.sou,*.a,*.hp)|*.s;*.sou;*.a;*.hp"},                         // 45
    {"Vrml97/X3D World",
     "Vrml97/X3D World (*.wrl;*.wrml;*.vrl;*.vrml;*.x3d)|*.wrl;*.wrml;*.vrl;*.vrml;*.x3d"}, // 46
    {"DOT Graph Drawing Description", "DOT Graph Drawing Description (*.dot)|*.dot"},       // 47
    {"Eiffel", "Eiffel (*.e;*.ace)|*.e;*.ace"},                                             // 48
    {"Scilab Files", "Scilab files (*.sce;*.sci)|*.sce;*.sci"},                             // 49
    {"NSIS Script", "NSIS Script Files (*.nsi)|*.nsi"},                                     // 50
    {"Inno Setup Scripts", "Inno Setup Scripts (*.iss)|*.iss"},                             // 51
    {"Galaxy File", "Galaxy Files (*.gtv;*.galrep;*.txt)|*.gtv;*.galrep;*.txt"},            // 52
    {"Resource File", "Resource Files (*.rc)|*.rc"},                                        // 53
    {"LEGO LDraw File", "LEGO LDraw Files (*.ldr)|*.ldr"},                                  // 54
    {"R files", "R files (*.r, *.q)|*.r;*.q"},                                              // 55
    {"ActionScript File", "ActionScript Files (*.as; *.mx)|*.as;*.mx"},                     // 56
    {"RSL File", "RSL Files (*.mac;*.rsl;*.sub)|*.mac;*.rsl;*.sub"},                        // 57
    {"8051 Assembler", "8051 Assembler Files (*.asm)|*.asm"},                               // 58
    {"InstallShield Script", "InstallShield Files (*.ins)|*.ins"},                          // 59
    {"Lua Script", "Lua Files (*.lua)|*.lua"},                                              // 60
    {"Prolog", "Prolog Files (*.pro, *.pl)|*.pro;*.pl"},                                    // 61
    {"VHDL", "VHDL Files (*.vhdl)|*.vhdl"},                                                 // 62
    {"WML Document", "WML Document (*.wml)|*.wml"},                                         // 63
    {"Concorde Xal", "Concorde XAL files (*.xal)|*.xal"},                                   // 64
};
// The count is fixed at 65 (positions 0 to 64). Adding or removing a row stops the build, so
// positions that other code refers to cannot shift without anyone noticing.
static_assert(std::size(cBuiltIn) == 65);
} // namespace

// Builds the list once, on the first call, in a function-local static, and returns the same
// reference every time after that. Entry i is always row i of cBuiltIn. Names and filters are
// converted from UTF-8 byte for byte, including the odd blanks and separators noted above.
const QList<TSchemeEntry>& TdmHighlighters::BuiltInSchemes()
{
    // The lambda runs immediately, so the static is complete before any caller sees it, and the
    // ASP sub-schemes are already set.
    static const QList<TSchemeEntry> schemes = [] {
        QList<TSchemeEntry> list;
        for (const TBuiltInRow& row : cBuiltIn) {
            TSchemeEntry entry;
            entry.Name = QString::fromUtf8(row.Name);
            entry.Filter = QString::fromUtf8(row.Filter);
            // List index equals row index, which is what lets the assignment below reach "ASP
            // File" as list[3].
            list.append(entry);
        }
        // "ASP File" is ASP script between "<%" and "%>" and HTML around it, with style sheets
        // and scripts inside that HTML: those take the colours of their own schemes.
        list[3].SubSchemes = {QStringLiteral("Cascading Stylesheet"),
                              QStringLiteral("Javascript File"), QStringLiteral("VBScript File")};
        // Only the ASP entry gets sub-schemes; every other entry leaves SubSchemes as
        // TSchemeEntry's default.
        return list;
    }();
    return schemes;
}

// Returns the opening and closing tokens that belong together in a scheme. Names are compared
// exactly and case-sensitively. Schemes not listed here, including sub-scheme names used on their
// own, get an empty list. Closers may repeat: Pascal closes nine openers with "end", and the C
// family pairs "case" with both "break" and "return".
QList<TMatchingPair> MatchingPairsOfScheme(const QString& schemeName)
{
    using P = TMatchingPair;
    // Pascal: "for" and "while" both close with "do".
    if (schemeName == QLatin1String("Pascal File"))
        return {
            {"(", ")", P::tcSymbol},
            {"[", "]", P::tcSymbol},
            {"begin", "end", P::tcKeyword},
            {"class", "end", P::tcKeyword},
            {"interface", "end", P::tcKeyword},
            {"record", "end", P::tcKeyword},
            {"case", "end", P::tcKeyword},
            {"asm", "end", P::tcKeyword},
            {"try", "end", P::tcKeyword},
            {"implementation", "end", P::tcKeyword},
            {"package", "end", P::tcKeyword},
            {"for", "do", P::tcKeyword},
            {"repeat", "until", P::tcKeyword},
            {"while", "do", P::tcKeyword},
            {"if", "then", P::tcKeyword},
        };
    // C++, C# and Java share one list of three bracket pairs and three keyword pairs.
    if (schemeName == QLatin1String("C++ File") || schemeName == QLatin1String("C# File") ||
        schemeName == QLatin1String("Java File"))
        return {
            {"(", ")", P::tcSymbol},          {"[", "]", P::tcSymbol},
            {"{", "}", P::tcSymbol},          {"case", "break", P::tcKeyword},
            {"case", "return", P::tcKeyword}, {"do", "while", P::tcKeyword},
        };
    // Visual Basic gets two bracket pairs and two keyword pairs.
    if (schemeName == QLatin1String("Visual Basic File"))
        return {
            {"(", ")", P::tcSymbol},
            {"[", "]", P::tcSymbol},
            {"for", "next", P::tcKeyword},
            {"do", "until", P::tcKeyword},
        };
    // Every web-family scheme gets the same list, because the web highlighter colours CSS, script
    // and PHP inside one document. A bracket only matches within its own token class.
    if (IsWebFamilyScheme(schemeName)) {
        QList<TMatchingPair> pairs;
        // Three classes times three bracket pairs gives nine symbol pairs; the seven tag pairs
        // below make sixteen in all.
        for (P::TTokenClass symbols : {P::tcCssSymbol, P::tcScriptSymbol, P::tcPhpSymbol})
            pairs += {{"(", ")", symbols}, {"{", "}", symbols}, {"[", "]", symbols}};
        // Several tag pairs share an opener ("<") or a closer (">"), so one token can belong to
        // more than one pair.
        pairs += {
            {"<", ">", P::tcTag},   {"<", "/>", P::tcTag},          {"</", ">", P::tcTag},
            {"<!", ">", P::tcTag},  {"<![cdata[", "]]>", P::tcTag}, {"<?", "?>", P::tcTag},
            {"<%", "%>", P::tcTag},
        };
        return pairs;
    }
    // No pairs means nothing to match for that scheme.
    return {};
}

// Exact match against six names, built once on the first call. "Javascript File" and "XML
// Document" count as web family here, although WebHighlighterOfScheme gives no value for them.
bool IsWebFamilyScheme(const QString& schemeName)
{
    static const QStringList names = {
        QStringLiteral("HTML Document"),   QStringLiteral("Cascading Stylesheet"),
        QStringLiteral("Javascript File"), QStringLiteral("PHP File"),
        QStringLiteral("XML Document"),    QStringLiteral("WML Document"),
    };
    return names.contains(schemeName);
}

// Only four names map to a web highlighter. Every other name gets nullopt, including the
// web-family names "Javascript File" and "XML Document".
std::optional<TWebHighlighter> WebHighlighterOfScheme(const QString& schemeName)
{
    if (schemeName == QLatin1String("HTML Document"))
        return whHTML;
    if (schemeName == QLatin1String("Cascading Stylesheet"))
        return whCSS;
    if (schemeName == QLatin1String("PHP File"))
        return whPHP;
    if (schemeName == QLatin1String("WML Document"))
        return whWML;
    return std::nullopt;
}

/*
 * Builds per-version word tables for HTML, WML and CSS out of blank-separated string literals and
 * answers membership questions against them for the validator. Each table is built once, on first
 * use, inside a function-local static, and its sets hold string_views into the literals, which
 * live for the whole program. A later version's set is the union of the earlier version lists plus
 * its own, except HTML 5, which has lists of its own. The HTML and CSS queries clamp an
 * out-of-range version index to the newest version, and CSS queries let vendor-prefixed names pass
 * in every version.
 */
#include "webtools/uWebVocabulary.h"

#include <array>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

namespace
{
using TNames = std::unordered_set<std::string_view>;

// Adds the blank-separated words of each list; the views point into the string literals.
void AddWords(TNames& names, std::initializer_list<const char*> lists)
{
    // Each list is scanned word by word. Example: " a  b" skips one blank, inserts "a", drops it,
    // skips two blanks, inserts "b", then stops at npos. An empty or all-blank list, such as an
    // empty CSS keyword column, adds nothing. A word that is already present stays in the set only
    // once.
    for (const char* list : lists) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos)
                break;
            rest.remove_prefix(start);
            const size_t end = rest.find(' ');
            // When no blank follows, end is npos and substr takes the rest of the view, which is
            // the last word of the list.
            names.insert(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end);
        }
    }
}

// Builds a fresh set from the lists. Assigning the result to a table entry replaces whatever that
// entry held before.
TNames Words(std::initializer_list<const char*> lists)
{
    TNames names;
    AddWords(names, lists);
    return names;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal. Example:
// "on" against "data-" compares "on" with "data-" and returns false.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// ---- HTML

constexpr const char* cHtml4Strict =
    "a abbr acronym address area b base bdo big blockquote body br button caption cite code col "
    "colgroup dd del dfn div dl dt em fieldset form h1 h2 h3 h4 h5 h6 head hr html i img input ins "
    "kbd label legend li link map meta noscript object ol optgroup option p param pre q samp "
    "script select small span strong style sub sup table tbody td textarea tfoot th thead title tr "
    "tt ul var";
// Transitional words are only ever used together with cHtml4Strict, so this list holds just the
// additions.
constexpr const char* cHtml4Transitional =
    "applet basefont center dir font iframe isindex menu s strike u";
constexpr const char* cHtml4Frameset = "frame frameset noframes";
// HTML 5 is not built on the HTML 4 lists, so names missing here, such as acronym, center or font,
// fail under HTML 5 even though HTML 4 accepts them.
constexpr const char* cHtml5 =
    "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas "
    "caption cite code col colgroup data datalist dd del details dfn dialog div dl dt em embed "
    "fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 head header hgroup hr html i iframe "
    "img input ins kbd label legend li link main map mark menu meta meter nav noscript object ol "
    "optgroup option output p param picture pre progress q rp rt ruby s samp script search "
    "section select slot small source span strong style sub summary sup svg math table tbody td "
    "template textarea tfoot th thead time title tr track u ul var video wbr";

constexpr const char* cHtml4Attributes =
    "id class style title lang dir onclick ondblclick onmousedown onmouseup onmouseover "
    "onmousemove onmouseout onkeypress onkeydown onkeyup onload onunload onfocus onblur onsubmit "
    "onreset onselect onchange abbr accept accept-charset accesskey action alt archive axis border "
    "cellpadding cellspacing char charoff charset checked cite classid code codebase codetype cols "
    "colspan content coords data datetime declare defer disabled enctype for frame headers height "
    "href hreflang http-equiv ismap label longdesc maxlength media method multiple name nohref "
    "object profile readonly rel rev rows rowspan rules scheme scope selected shape size span src "
    "standby summary tabindex type usemap valign value valuetype width";
constexpr const char* cHtml4TransitionalAttributes =
    "align alink background bgcolor clear color compact face hspace language link noshade nowrap "
    "prompt start target text version vlink vspace";
constexpr const char* cHtml4FramesetAttributes =
    "frameborder marginheight marginwidth noresize scrolling";
constexpr const char* cXhtmlAttributes = "xml:lang xml:space xmlns";
// The data-, aria- and on-event attributes of HTML 5 are matched by prefix in IsHtmlAttribute
// rather than listed here.
constexpr const char* cHtml5Attributes =
    "accesskey autocapitalize autofocus class contenteditable dir draggable enterkeyhint hidden "
    "id inert inputmode is itemid itemprop itemref itemscope itemtype lang nonce popover "
    "popovertarget popovertargetaction role slot spellcheck style tabindex title translate xmlns "
    "xml:lang abbr accept accept-charset action allow allowfullscreen alt as async autocomplete "
    "autoplay blocking border charset checked cite cols colspan content controls coords "
    "crossorigin data datetime decoding default defer dirname disabled download enctype "
    "fetchpriority for form formaction formenctype formmethod formnovalidate formtarget headers "
    "height high href hreflang http-equiv integrity ismap kind label list loading loop low max "
    "maxlength media method min minlength multiple muted name nomodule novalidate open optimum "
    "pattern ping placeholder playsinline poster preload readonly referrerpolicy rel required "
    "reversed rows rowspan sandbox scope selected shape size sizes span src srcdoc srclang srcset "
    "start step target type usemap value width wrap";

// One tag set and one attribute set per HTML version index. The sets are filled only by the
// constructor and are read-only afterwards.
struct THtmlTables {
    std::array<TNames, hvHtmlVersionCount> Tags;
    std::array<TNames, hvHtmlVersionCount> Attributes;

    THtmlTables()
    {
        // Each HTML 4.01 variant and its XHTML 1.0 twin get the same words, so one loop fills both
        // indexes.
        for (int version : {hvHtml401Strict, hvXhtml10Strict}) {
            Tags[version] = Words({cHtml4Strict});
            Attributes[version] = Words({cHtml4Attributes});
        }
        for (int version : {hvHtml401Transitional, hvXhtml10Transitional}) {
            Tags[version] = Words({cHtml4Strict, cHtml4Transitional});
            Attributes[version] = Words({cHtml4Attributes, cHtml4TransitionalAttributes});
        }
        for (int version : {hvHtml401Frameset, hvXhtml10Frameset}) {
            Tags[version] = Words({cHtml4Strict, cHtml4Transitional, cHtml4Frameset});
            Attributes[version] =
                Words({cHtml4Attributes, cHtml4TransitionalAttributes, cHtml4FramesetAttributes});
        }
        // This must run after the loops above, because Words assigns new sets, and an earlier
        // AddWords would be discarded.
        for (int version : {hvXhtml10Strict, hvXhtml10Transitional, hvXhtml10Frameset})
            AddWords(Attributes[version], {cXhtmlAttributes});
        Tags[hvHtml5] = Words({cHtml5});
        Attributes[hvHtml5] = Words({cHtml5Attributes});
    }
};

// The tables are built on the first query and reused after that. Initialization of a
// function-local static is thread-safe in C++11.
const THtmlTables& HtmlTables()
{
    static const THtmlTables tables;
    return tables;
}

// Any index outside 0..count-1 gives the fallback. Example: version 7 with count 7 returns
// fallback, and so does -1.
int ClampVersion(int version, int count, int fallback)
{
    return version >= 0 && version < count ? version : fallback;
}

// ---- WML

constexpr const char* cWml11Tags =
    "wml card p br a anchor go prev refresh noop do onevent postfield setvar input select option "
    "optgroup fieldset img table tr td b big em i small strong u head access meta template timer";
// WML 1.2 adds only pre, and IsWmlTag uses the 1.2 set for 1.3 as well.
constexpr const char* cWml12Tags = "pre";
// A single attribute list serves every WML version.
constexpr const char* cWmlAttributes =
    "id class xml:lang accept-charset accesskey align alt cache-control columns content domain "
    "emptyok enctype format forua height href hspace http-equiv iname ivalue label localsrc "
    "method mode multiple name newcontext onenterbackward onenterforward onpick ontimer optional "
    "ordered path scheme sendreferer src tabindex title type value vspace width xml:space";

// ---- CSS

constexpr const char* cCss1Properties =
    "background background-attachment background-color background-image background-position "
    "background-repeat border border-bottom border-bottom-width border-color border-left "
    "border-left-width border-right border-right-width border-style border-top border-top-width "
    "border-width clear color display float font font-family font-size font-style font-variant "
    "font-weight height letter-spacing line-height list-style list-style-image "
    "list-style-position list-style-type margin margin-bottom margin-left margin-right margin-top "
    "padding padding-bottom padding-left padding-right padding-top text-align text-decoration "
    "text-indent text-transform vertical-align white-space width word-spacing";
// Only the CSS 2.1 additions; the constructor joins this list with cCss1Properties.
constexpr const char* cCss21Properties =
    "border-collapse border-spacing border-top-color border-right-color border-bottom-color "
    "border-left-color border-top-style border-right-style border-bottom-style border-left-style "
    "bottom caption-side clip content counter-increment counter-reset cursor direction "
    "empty-cells left max-height max-width min-height min-width orphans outline outline-color "
    "outline-style outline-width overflow page-break-after page-break-before page-break-inside "
    "position quotes right table-layout top unicode-bidi visibility widows z-index";
// Besides properties, this list holds @font-face descriptor names (src, unicode-range, size-adjust
// and the override names), so they pass as properties anywhere under CSS 3.
constexpr const char* cCss3Properties =
    "accent-color align-content align-items align-self all animation animation-delay "
    "animation-direction animation-duration animation-fill-mode animation-iteration-count "
    "animation-name animation-play-state animation-timing-function appearance aspect-ratio "
    "backdrop-filter backface-visibility background-blend-mode background-clip background-origin "
    "background-size block-size border-block border-block-end border-block-start "
    "border-bottom-left-radius border-bottom-right-radius border-image border-image-outset "
    "border-image-repeat border-image-slice border-image-source border-image-width border-inline "
    "border-inline-end border-inline-start border-radius border-top-left-radius "
    "border-top-right-radius box-decoration-break box-shadow box-sizing break-after break-before "
    "break-inside caret-color clip-path color-scheme column-count column-fill column-gap "
    "column-rule column-rule-color column-rule-style column-rule-width column-span column-width "
    "columns contain container container-name container-type content-visibility counter-set "
    "filter flex flex-basis flex-direction flex-flow flex-grow flex-shrink flex-wrap font-display "
    "font-feature-settings font-kerning font-optical-sizing font-size-adjust font-stretch "
    "font-variant-caps font-variant-ligatures font-variant-numeric font-variation-settings gap "
    "grid grid-area grid-auto-columns grid-auto-flow grid-auto-rows grid-column grid-column-end "
    "grid-column-gap grid-column-start grid-gap grid-row grid-row-end grid-row-gap grid-row-start "
    "grid-template grid-template-areas grid-template-columns grid-template-rows hyphens "
    "image-rendering inline-size inset inset-block inset-inline isolation justify-content "
    "justify-items justify-self line-break margin-block margin-block-end margin-block-start "
    "margin-inline margin-inline-end margin-inline-start mask mask-image max-block-size "
    "max-inline-size min-block-size min-inline-size mix-blend-mode object-fit object-position "
    "opacity order outline-offset overflow-anchor overflow-wrap overflow-x overflow-y "
    "overscroll-behavior padding-block padding-block-end padding-block-start padding-inline "
    "padding-inline-end padding-inline-start perspective perspective-origin place-content "
    "place-items place-self pointer-events resize rotate row-gap scale scroll-behavior "
    "scroll-margin scroll-margin-top scroll-padding scroll-padding-top scroll-snap-align "
    "scroll-snap-type scrollbar-color scrollbar-gutter scrollbar-width tab-size text-align-last "
    "text-decoration-color text-decoration-line text-decoration-style text-decoration-thickness "
    "text-emphasis text-justify text-orientation text-overflow text-rendering text-shadow "
    "text-underline-offset text-underline-position touch-action transform transform-box "
    "transform-origin transform-style transition transition-delay transition-duration "
    "transition-property transition-timing-function translate user-select vertical-align "
    "will-change word-break word-wrap writing-mode src unicode-range font-named-instance "
    "size-adjust ascent-override descent-override line-gap-override";

// Pseudo-class and pseudo-element names are stored without their leading colons.
constexpr const char* cCss1Pseudo = "link visited active first-line first-letter";
constexpr const char* cCss21Pseudo = "hover focus first-child lang before after";
constexpr const char* cCss3Pseudo =
    "root nth-child nth-last-child nth-of-type nth-last-of-type last-child first-of-type "
    "last-of-type only-child only-of-type empty target enabled disabled checked not is where has "
    "focus-within focus-visible selection marker placeholder any-link default indeterminate "
    "invalid valid required optional read-only read-write in-range out-of-range "
    "placeholder-shown backdrop autofill defined fullscreen modal open popover-open host "
    "host-context part slotted scope user-invalid user-valid file-selector-button first left "
    "right blank";

// At-rule names are stored without the leading '@'.
constexpr const char* cCss1AtRules = "import";
constexpr const char* cCss21AtRules = "media page charset font-face";
constexpr const char* cCss3AtRules =
    "keyframes supports namespace layer container property counter-style font-feature-values "
    "document viewport";

// Units are stored in lower case (hz, khz), because callers look them up by their lower-case form.
constexpr const char* cCss1Units = "px em ex pt pc in cm mm";
constexpr const char* cCss21Units = "deg grad rad ms s hz khz";
constexpr const char* cCss3Units =
    "rem ch vw vh vmin vmax vi vb svh lvh dvh svw lvw dvw cqw cqh cqi cqb cqmin cqmax lh rlh q "
    "turn fr dpi dpcm dppx x";

// Four cumulative name sets per CSS version index, plus a map from a property to the keyword
// values it accepts in that version.
struct TCssTables {
    std::array<TNames, cvCssVersionCount> Properties;
    std::array<TNames, cvCssVersionCount> Pseudo;
    std::array<TNames, cvCssVersionCount> AtRules;
    std::array<TNames, cvCssVersionCount> Units;
    // property -> keywords, per version
    std::array<std::unordered_map<std::string_view, TNames>, cvCssVersionCount> Keywords;

    // The three brace elements fill indexes 0, 1 and 2 in turn, each a superset of the one before,
    // so their order must follow the CSS version indexes.
    TCssTables()
    {
        Properties = {Words({cCss1Properties}), Words({cCss1Properties, cCss21Properties}),
                      Words({cCss1Properties, cCss21Properties, cCss3Properties})};
        Pseudo = {Words({cCss1Pseudo}), Words({cCss1Pseudo, cCss21Pseudo}),
                  Words({cCss1Pseudo, cCss21Pseudo, cCss3Pseudo})};
        AtRules = {Words({cCss1AtRules}), Words({cCss1AtRules, cCss21AtRules}),
                   Words({cCss1AtRules, cCss21AtRules, cCss3AtRules})};
        Units = {Words({cCss1Units}), Words({cCss1Units, cCss21Units}),
                 Words({cCss1Units, cCss21Units, cCss3Units})};
        // Keyword lists: {property, CSS 1 words, added in 2.1, added in 3}.
        const struct {
            // The property name becomes the map key. The three columns are blank-separated word
            // lists, and an empty string means that version adds no keywords.
            const char* Property;
            const char* Css1;
            const char* Css21;
            const char* Css3;
        } lists[] = {
            {"display", "block inline list-item none",
             "inline-block table inline-table table-row-group table-header-group "
             "table-footer-group table-row table-column-group table-column table-cell "
             "table-caption run-in",
             "flex inline-flex grid inline-grid contents flow-root ruby"},
            {"position", "", "static relative absolute fixed", "sticky"},
            {"float", "left right none", "", "inline-start inline-end"},
            {"clear", "left right both none", "", "inline-start inline-end"},
            {"visibility", "", "visible hidden collapse", ""},
            {"text-align", "left right center justify", "", "start end match-parent justify-all"},
            {"font-style", "normal italic oblique", "", ""},
            {"font-variant", "normal small-caps", "", ""},
            {"white-space", "normal pre nowrap", "pre-wrap pre-line", "break-spaces"},
            {"overflow", "", "visible hidden scroll auto", "clip"},
            {"text-transform", "capitalize uppercase lowercase none", "", "full-width"},
            {"background-repeat", "repeat repeat-x repeat-y no-repeat", "", "space round"},
            {"background-attachment", "scroll fixed", "", "local"},
            {"list-style-position", "inside outside", "", ""},
            {"border-collapse", "", "collapse separate", ""},
            {"table-layout", "", "auto fixed", ""},
            {"empty-cells", "", "show hide", ""},
            {"caption-side", "", "top bottom", ""},
            {"direction", "", "ltr rtl", ""},
            {"box-sizing", "", "", "content-box border-box"},
        };
        // Every property is visited once for each version index, and the columns up to that
        // version are merged into its set.
        for (const auto& list : lists) {
            for (int version = cvCss1; version < cvCssVersionCount; ++version) {
                // A property with an empty CSS 1 column gets no entry at CSS 1. HasCssKeywordList
                // then returns false there, and IsCssKeyword accepts any value. Example:
                // "position" has no CSS 1 keywords and no entry at CSS 1.
                const bool exists = version >= cvCss21 || *list.Css1;
                if (!exists)
                    continue;
                // operator[] creates the entry on first use, so even a property whose merged
                // columns are empty gets a list at 2.1 and later.
                TNames& words = Keywords[version][list.Property];
                AddWords(words, {list.Css1});
                // From 2.1 on, every listed property also takes inherit. Example: float at 2.1
                // gives {left, right, none, inherit}.
                if (version >= cvCss21)
                    AddWords(words, {list.Css21, "inherit"});
                // CSS 3 adds the property's own column and the global keywords. Example: float at
                // CSS 3 gives left, right, none, inherit, inline-start, inline-end, initial,
                // unset, revert and revert-layer.
                if (version >= cvCss3)
                    AddWords(words, {list.Css3, "initial unset revert revert-layer"});
            }
        }
    }
};

// Same lazy single construction as HtmlTables.
const TCssTables& CssTables()
{
    static const TCssTables tables;
    return tables;
}

// A vendor name starts with a single '-' and has another '-' after the first character. Example:
// "-webkit-box" passes. "-x" is too short, "--main" has '-' second, and "-moz" has no second dash,
// so all three fail.
bool IsVendorName(std::string_view name)
{
    return name.size() > 2 && name[0] == '-' && name[1] != '-' && name.find('-', 1) != name.npos;
}
} // namespace

// The names follow the HTML version index order, and an out-of-range index gives an empty string
// rather than reading past the array.
const char* HtmlVersionName(int index)
{
    static const char* const names[] = {"Html 4.01 Strict",
                                        "Html 4.01 Transitional",
                                        "Html 4.01 Frameset",
                                        "XHtml 1.0 Strict",
                                        "XHtml 1.0 Transitional",
                                        "XHtml 1.0 Frameset",
                                        "Html 5"};
    return index >= 0 && index < hvHtmlVersionCount ? names[index] : "";
}

// Same bounds rule as HtmlVersionName, with the three CSS names.
const char* CssVersionName(int index)
{
    static const char* const names[] = {"Css 1", "Css 2.1", "Css 3"};
    return index >= 0 && index < cvCssVersionCount ? names[index] : "";
}

const char* PhpVersionName(int index)
{
    static const char* const names[] = {"PHP 4.4.5", "PHP 5.2.1"};
    return index >= 0 && index < pvPhpVersionCount ? names[index] : "";
}

const char* WmlVersionName(int index)
{
    static const char* const names[] = {"Wml 1.1", "Wml 1.2", "Wml 1.3"};
    return index >= 0 && index < mvWmlVersionCount ? names[index] : "";
}

// The name must already be lower case. An out-of-range version is checked as HTML 5.
bool IsHtmlTag(std::string_view lowerName, int html)
{
    return HtmlTables().Tags[ClampVersion(html, hvHtmlVersionCount, hvHtml5)].contains(lowerName);
}

// The version is clamped first, so the prefix rule also applies when an invalid index falls back
// to HTML 5.
bool IsHtmlAttribute(std::string_view lowerName, int html)
{
    html = ClampVersion(html, hvHtmlVersionCount, hvHtml5);
    // Under HTML 5, names starting with data-, aria-, or on followed by at least one character
    // skip the table.
    if (html == hvHtml5 && (StartsWith(lowerName, "data-") || StartsWith(lowerName, "aria-") ||
                            (StartsWith(lowerName, "on") && lowerName.size() > 2)))
        return lowerName.size() > 5 || !StartsWith(lowerName, "data-");
    return HtmlTables().Attributes[html].contains(lowerName);
}

// Negative indexes and indexes below mvWml12 use the 1.1 set. Every index at or above mvWml12 uses
// the 1.2 set.
bool IsWmlTag(std::string_view lowerName, int wml)
{
    static const TNames wml11 = Words({cWml11Tags});
    static const TNames wml12 = Words({cWml11Tags, cWml12Tags});
    return (wml >= mvWml12 ? wml12 : wml11).contains(lowerName);
}

// The version argument is ignored, because one attribute list serves all WML versions.
bool IsWmlAttribute(std::string_view lowerName, int)
{
    static const TNames attributes = Words({cWmlAttributes});
    return attributes.contains(lowerName);
}

// Vendor names pass before the table lookup, in every CSS version.
bool IsCssProperty(std::string_view lowerName, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    // Vendor extensions are outside every version; custom properties came with CSS 3.
    if (IsVendorName(lowerName))
        return true;
    // A custom property needs at least one character after "--", so a bare "--" falls through to
    // the table and fails.
    if (css >= cvCss3 && lowerName.size() > 2 && StartsWith(lowerName, "--"))
        return true;
    return CssTables().Properties[css].contains(lowerName);
}

bool IsCssPseudo(std::string_view lowerName, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    // A vendor-prefixed pseudo name passes in any version. Otherwise the name, without colons,
    // must be in that version's set.
    return IsVendorName(lowerName) || CssTables().Pseudo[css].contains(lowerName);
}

bool IsCssAtRule(std::string_view lowerName, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    // As with pseudo names, the name is checked without its '@', and vendor at-rules always pass.
    return IsVendorName(lowerName) || CssTables().AtRules[css].contains(lowerName);
}

bool IsCssUnit(std::string_view lowerUnit, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    // Units have no vendor shortcut. The unit must be in the set of the clamped version.
    return CssTables().Units[css].contains(lowerUnit);
}

// True only when the property has a keyword entry for that version. For example, it is false for
// box-sizing before CSS 3 and for position at CSS 1.
bool HasCssKeywordList(std::string_view lowerProperty, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    return CssTables().Keywords[css].contains(lowerProperty);
}

bool IsCssKeyword(std::string_view lowerProperty, std::string_view lowerKeyword, int css)
{
    css = ClampVersion(css, cvCssVersionCount, cvCss3);
    const auto& lists = CssTables().Keywords[css];
    const auto found = lists.find(lowerProperty);
    // A property without a keyword list accepts any keyword, so callers may ask about any property
    // without checking HasCssKeywordList first.
    return found == lists.end() || found->second.contains(lowerKeyword);
}

// True only when PHP 4 is chosen and the word is one of the listed PHP 5 keywords. Any other
// version index returns false.
bool IsPhpKeywordOfLaterVersion(std::string_view lowerWord, int php)
{
    static const TNames php5 = Words({"abstract catch clone final finally implements instanceof "
                                      "interface private protected public throw try"});
    return php == pvPhp4 && php5.contains(lowerWord);
}

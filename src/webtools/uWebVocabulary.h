#pragma once

// The names the web validator knows, per language version, as data tables: tags and attributes of
// each HTML, XHTML and WML version, and selectors, properties, keyword values and units of each
// CSS version. Names are looked up in lower case (XHTML's case rule is the tokenizer's).

#include <string_view>

// The version items of the Validators toolbar, in the order the general group stores them. The
// last HTML and CSS items (HTML 5, CSS 3) come after the original ones so that stored indices
// keep their meaning.
enum THtmlVersion {
    hvHtml401Strict,
    hvHtml401Transitional,
    hvHtml401Frameset,
    hvXhtml10Strict,
    hvXhtml10Transitional,
    hvXhtml10Frameset,
    hvHtml5,
    hvHtmlVersionCount
};
enum TCssVersion { cvCss1, cvCss21, cvCss3, cvCssVersionCount };
enum TPhpVersion { pvPhp4, pvPhp5, pvPhpVersionCount };
enum TWmlVersion { mvWml11, mvWml12, mvWml13, mvWmlVersionCount };

// The selectors' item texts.
const char* HtmlVersionName(int index);
const char* CssVersionName(int index);
const char* PhpVersionName(int index);
const char* WmlVersionName(int index);

inline bool IsXhtml(int html)
{
    return html >= hvXhtml10Strict && html <= hvXhtml10Frameset;
}

bool IsHtmlTag(std::string_view lowerName, int html);
bool IsHtmlAttribute(std::string_view lowerName, int html);
bool IsWmlTag(std::string_view lowerName, int wml);
bool IsWmlAttribute(std::string_view lowerName, int wml);

bool IsCssProperty(std::string_view lowerName, int css);
// Pseudo-classes and pseudo-elements, without their colons.
bool IsCssPseudo(std::string_view lowerName, int css);
bool IsCssAtRule(std::string_view lowerName, int css); // without "@"
bool IsCssUnit(std::string_view lowerUnit, int css);
// Whether the property takes only keywords from a known list, and whether keyword is one of them
// (the keywords every property takes included).
bool HasCssKeywordList(std::string_view lowerProperty, int css);
bool IsCssKeyword(std::string_view lowerProperty, std::string_view lowerKeyword, int css);

// PHP keywords that the version does not have (PHP 4 lacks the object model of PHP 5).
bool IsPhpKeywordOfLaterVersion(std::string_view lowerWord, int php);

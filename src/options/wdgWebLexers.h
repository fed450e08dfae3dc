#pragma once

// The web highlighters that follow the general group's language versions, and ActionScript on the
// JavaScript lexer.
//
// What a version changes, as far as Scintilla's lexers can tell versions apart:
// - HTML: the known elements and attributes (Strict drops the presentational and frame ones,
//   Transitional the frame ones; the rest show as unknown tags and attributes), and for the XHTML
//   versions tags and attributes are case-sensitive, so upper-case ones show as unknown.
// - PHP: PHP 5 adds its class and exception keywords to those of PHP 4.
// - CSS: CSS 1 knows only the CSS 1 properties, pseudo-classes and pseudo-elements.
// - WML: the XML lexer has no element list, so the WML versions change nothing it paints.

#include <QByteArray>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>

class THtmlLexer : public QsciLexerHTML
{
    Q_OBJECT

public:
    explicit THtmlLexer(QObject* parent = nullptr);

    const char* keywords(int set) const override;

    // html: 0..5 as the general group keeps it (three HTML 4.01 then three XHTML 1.0 versions);
    // php: 0 PHP 4, 1 PHP 5. An attached editor restyles what it shows next.
    void SetVersions(int html, int php);
    int HtmlVersion() const { return m_html; }
    int PhpVersion() const { return m_php; }

private:
    int m_html = -1;
    int m_php = -1;
    QByteArray m_elements;
    QByteArray m_phpWords;
};

class TCssLexer : public QsciLexerCSS
{
    Q_OBJECT

public:
    explicit TCssLexer(QObject* parent = nullptr);

    const char* keywords(int set) const override;

    // 0 CSS 1, 1 CSS 2.1. An attached editor restyles what it shows next.
    void SetCssVersion(int css);
    int CssVersion() const { return m_css; }

private:
    int m_css = 1;
};

// ASP pages: script between "<%" and "%>" is VBScript unless the page says otherwise.
class TAspLexer : public QsciLexerHTML
{
    Q_OBJECT

public:
    explicit TAspLexer(QObject* parent = nullptr);

    void refreshProperties() override;
};

class TActionScriptLexer : public QsciLexerJavaScript
{
    Q_OBJECT

public:
    explicit TActionScriptLexer(QObject* parent = nullptr);

    const char* language() const override;
    const char* keywords(int set) const override;
};

#pragma once

// The web validator's tokenizer: walks the text of an HTML, XHTML, XML, WML, CSS, JavaScript or
// PHP document and reports the tokens that the chosen language versions do not know, in nine
// kinds. It checks names (tags, attributes, selectors, properties, keyword values, units) against
// the version tables of uWebVocabulary and the lexical shape of each language (unclosed tags,
// strings and comments, stray characters, unmatched brackets); it does not check nesting.

#include "webtools/uWebVocabulary.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

enum TWebProblemKind {
    wpInvalidTag,
    wpInvalidAttribute,
    wpMarkupError,
    wpInvalidSelector,
    wpInvalidProperty,
    wpInvalidValue,
    wpCssError,
    wpScriptError,
    wpPhpError,
};

// The kind of document, after the page's colour scheme.
enum class TWebDocument { wdHtml, wdXml, wdWml, wdCss, wdJavaScript, wdPhp };

struct TWebVersionChoice {
    int Html = hvHtml5;
    int Css = cvCss3;
    int Php = pvPhp5;
    int Wml = mvWml13;
};

struct TWebProblem {
    TWebProblemKind Kind = wpMarkupError;
    int Line = 1;   // 1-based
    int Column = 1; // 1-based, in characters
    QString Text;   // the token
};

// At most this many problems are listed: a binary file shown as HTML would otherwise fill the
// list with millions of rows.
inline constexpr int cMaxWebProblems = 10000;

// The document kind of a colour scheme of the web family; none for other schemes.
std::optional<TWebDocument> WebDocumentOfScheme(const QString& schemeName);

// The problems of a UTF-8 text, in text order.
QList<TWebProblem> ValidateWebText(QByteArrayView utf8, TWebDocument document,
                                   const TWebVersionChoice& versions);

// The message of a problem: a prefix ("XML" for XML documents, "HTML" for the others' markup,
// "CSS", "JS", "PHP"), a fixed text and the token in double quotes.
QString WebProblemMessage(const TWebProblem& problem, TWebDocument document);
// "[%3d, %3d] - message": line and column right-aligned in three places.
QString WebMessageRowText(int line, int column, const QString& message);

// A row of the Web Validator panel: its text and where a double click goes. Line and column are
// kept whole, so no column or line is too large to be reached.
struct TWebMessageRow {
    QString Text;
    int Line = 1;
    int Column = 1;

    bool operator==(const TWebMessageRow& other) const = default;
};

// The rows for a text, in text order.
QList<TWebMessageRow> WebMessageRows(QByteArrayView utf8, TWebDocument document,
                                     const TWebVersionChoice& versions);

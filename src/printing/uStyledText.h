#pragma once

// A highlighted text as the printer and the exporters take it: the lines of a page, the style
// number of every character (the editor's lexer styles, one byte each) and what each style looks
// like. It is a copy: the page may change while a preview or an export works on it.

#include "platform/uFontSpec.h"
#include "platform/uTextStyle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct TStyledText {
    QString Title;
    QStringList Lines;
    // Styles[i] holds one style number per UTF-16 unit of Lines[i].
    std::vector<QByteArray> Styles;
    std::array<TTextStyle, 256> Looks{};
    TFontSpec Font{QStringLiteral("Courier New"), 10, false, false, false, false, clBlack, 1};
    TColor Background = clWhite;
    int TabWidth = 8;

    int LineCount() const { return int(Lines.size()); }
    // The look of style number s (the plain look when highlighting is off).
    const TTextStyle& Look(unsigned char style) const { return Looks[style]; }

    // Splits UTF-8 text into lines at CR LF, a lone CR and a lone LF; styles holds one style
    // number per byte of utf8 (shorter or empty: the rest is style 0). A byte that does not
    // start a valid UTF-8 sequence becomes U+FFFD. A final line break adds no empty last line.
    static TStyledText FromUtf8(QByteArrayView utf8, QByteArrayView styles = {});
    // Every character styled 0, in the default look.
    static TStyledText FromPlainText(const QString& text);

    // Replaces every tab by `width` blanks of the tab's style, whatever its column.
    void ReplaceTabs(int width);
    // Every character in style 0, whose look is the font's colour, plain.
    void DropHighlighting();
    // Forces every style's colour to black and drops the backgrounds.
    void DropColors();
};

// The runs of one line: consecutive characters of the same style.
struct TStyleRun {
    int Start = 0;
    int Length = 0;
    unsigned char Style = 0;
};
std::vector<TStyleRun> StyleRuns(const QByteArray& styles, int start, int length);

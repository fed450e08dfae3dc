#pragma once

// What the two halves of TSourceEditor (text and document in wdgSourceEditor.cpp, styles and
// options in wdgSourceEditorStyle.cpp) share.

#include "platform/wdgSourceEditor.h"

#include <QColor>

namespace SourceEditorInternal
{
using F = TEditorFlag;

// Documents expected to reach this size get 64-bit line positions; smaller ones keep 32-bit
// positions (half the line index) and are refused insertions that would pass 2 GiB.
constexpr qint64 cLargeTextBytes = qint64(3) << 29;
constexpr qint64 cMaxSmallTextBytes = (qint64(1) << 31) - 1;

constexpr int cBookmarkCount = 10;
constexpr int cBookmarkMask = (1 << cBookmarkCount) - 1; // marker n is bookmark n
constexpr int cNumberMargin = 0;
constexpr int cBookmarkMargin = 1;
constexpr int cFoldMargin = 2;
constexpr int cKeywordSetMax = 8;

inline TLexerFactory& LexerFactory()
{
    static TLexerFactory factory;
    return factory;
}

// TColor's RGB layout (0x00BBGGRR) is Scintilla's.
inline long Rgb(TColor color)
{
    return ColorToRGB(color);
}

inline bool IsNoColor(TColor color)
{
    return color == clNone || color == clDefault || color == clAutomatic;
}

inline QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

inline TFontSpec MakeFont(const char* name, int size, TColor color)
{
    TFontSpec font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    font.Color = color;
    return font;
}

inline int DecimalDigits(qint64 value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}
} // namespace SourceEditorInternal

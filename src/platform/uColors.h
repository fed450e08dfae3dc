#pragma once

// Colour values as the settings store keeps them: a signed 32-bit integer that is either an RGB
// colour (0x00BBGGRR, red in the lowest byte), a system colour of the desktop theme
// (0xFF000000 + number), or one of the markers below.

#include <QtGlobal>
#include <functional>

using TColor = qint32;

inline constexpr TColor clSystemColor = TColor(0xFF000000u);
inline constexpr TColor clWindow = TColor(0xFF000005u);        // window background
inline constexpr TColor clWindowText = TColor(0xFF000008u);    // window text
inline constexpr TColor clHighlight = TColor(0xFF00000Du);     // selection background
inline constexpr TColor clHighlightText = TColor(0xFF00000Eu); // selection text
inline constexpr TColor clBtnFace = TColor(0xFF00000Fu);       // button face
inline constexpr TColor clBtnShadow = TColor(0xFF000010u);     // button shadow

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
// Derive the colour from the editor background (active line and gutter background only).
inline constexpr TColor clAutomatic = -9999;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(TColor color)
{
    return color & 0xFF;
}
constexpr int GreenOf(TColor color)
{
    return (color >> 8) & 0xFF;
}
constexpr int BlueOf(TColor color)
{
    return (color >> 16) & 0xFF;
}

// 0xFF0000nn: the middle bytes must be zero, so clAutomatic (0xFFFFD8F1) is not one.
constexpr bool IsSystemColor(TColor color)
{
    return (quint32(color) & 0xFFFFFF00u) == quint32(clSystemColor);
}

// Answers the current RGB value of system colour number n (0..255). The user interface sets it
// from the desktop palette; without one the classic Windows values are used.
using TSystemColorResolver = std::function<TColor(int index)>;
void SetSystemColorResolver(TSystemColorResolver resolver); // an empty one restores the default
TColor ClassicSystemColor(int index);
TColor SystemColorToRGB(int index);

// A system colour becomes its current RGB value; any other value keeps its three low bytes.
TColor ColorToRGB(TColor color);

// Mixes a (weight parts) with b (the rest of 100, or of 1000 when weight is 100 or more), per
// channel in integer arithmetic, rounding half up. System colours are resolved first; the result
// is always a plain RGB colour.
TColor BlendColor(TColor a, TColor b, int weight);

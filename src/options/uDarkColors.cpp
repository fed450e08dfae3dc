/*
 * Derives dark-theme colours from the built-in ones. Shift moves a colour's HSL lightness in 0.02
 * steps until its luma crosses a bound: up to 0.6 for text, down to 0.2 for backgrounds. IsPlain
 * lets system colours and the special values through unchanged. DarkAttributes applies both rules
 * to every attribute, and SameColors compares two attribute lists by name.
 */
#include "options/uDarkColors.h"

#include <QColor>
#include <QHash>
#include <algorithm>

namespace
{
// How light a colour looks (0..1), by the weights the eye gives the three channels.
double Luma(const QColor& color)
{
    return 0.299 * color.redF() + 0.587 * color.greenF() + 0.114 * color.blueF();
}

bool IsPlain(TColor color)
{
    return !IsSystemColor(color) && color != clNone && color != clDefault && color != clAutomatic;
}

QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor FromQColor(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}

// Moves the colour's lightness in steps, keeping hue and saturation, until it looks as light as
// the bound asks (or can go no further).
TColor Shift(TColor color, double step, double bound)
{
    QColor shifted = ToQColor(color);
    const float hue = shifted.hslHueF();
    const float saturation = shifted.hslSaturationF();
    float lightness = shifted.lightnessF();
    const auto done = [&] { return step > 0 ? Luma(shifted) >= bound : Luma(shifted) <= bound; };
    // The lightness check ends the loop at 0 or 1 when the bound cannot be reached. A grey's luma
    // equals its lightness because the weights add to 1, so black text rises to about 0.6 in about
    // 30 steps and a white background falls to about 0.2 in about 40.
    while (!done() && (step > 0 ? lightness < 1.0F : lightness > 0.0F)) {
        lightness = std::clamp(lightness + float(step), 0.0F, 1.0F);
        shifted = QColor::fromHslF(hue, saturation, lightness);
    }
    return FromQColor(shifted);
}
} // namespace

TColor DarkTextColor(TColor color)
{
    // Only the colour's low three bytes are passed to Shift.
    return IsPlain(color) ? Shift(color & 0x00FFFFFF, 0.02, 0.6) : color;
}

TColor DarkPaperColor(TColor color)
{
    return IsPlain(color) ? Shift(color & 0x00FFFFFF, -0.02, 0.2) : color;
}

QList<THighlighterAttribute> DarkAttributes(const QList<THighlighterAttribute>& attributes)
{
    QList<THighlighterAttribute> dark = attributes;
    for (THighlighterAttribute& attribute : dark) {
        attribute.Foreground = DarkTextColor(attribute.Foreground);
        attribute.Background = DarkPaperColor(attribute.Background);
    }
    return dark;
}

bool SameColors(const QList<THighlighterAttribute>& a, const QList<THighlighterAttribute>& b)
{
    QHash<QString, const THighlighterAttribute*> byName;
    for (const THighlighterAttribute& attribute : b)
        byName.insert(attribute.Name, &attribute);
    // Order does not matter. Names repeated in b count once, with the later entry winning, and a's
    // length must equal that count.
    if (byName.size() != a.size())
        return false;
    for (const THighlighterAttribute& attribute : a) {
        const THighlighterAttribute* other = byName.value(attribute.Name);
        if (!other || other->Foreground != attribute.Foreground ||
            other->Background != attribute.Background || other->Style != attribute.Style)
            return false;
    }
    return true;
}

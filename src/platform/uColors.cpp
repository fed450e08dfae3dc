#include "platform/uColors.h"

#include <algorithm>
#include <array>

namespace
{
TSystemColorResolver& Resolver()
{
    static TSystemColorResolver resolver;
    return resolver;
}
} // namespace

void SetSystemColorResolver(TSystemColorResolver resolver)
{
    Resolver() = std::move(resolver);
}

TColor ClassicSystemColor(int index)
{
    // The "Windows Classic" scheme, by system colour number.
    static constexpr std::array<TColor, 31> classic = {
        RGBColor(212, 208, 200), // 0 scroll bar
        RGBColor(58, 110, 165),  // 1 desktop
        RGBColor(10, 36, 106),   // 2 active caption
        RGBColor(128, 128, 128), // 3 inactive caption
        RGBColor(212, 208, 200), // 4 menu
        RGBColor(255, 255, 255), // 5 window
        RGBColor(0, 0, 0),       // 6 window frame
        RGBColor(0, 0, 0),       // 7 menu text
        RGBColor(0, 0, 0),       // 8 window text
        RGBColor(255, 255, 255), // 9 caption text
        RGBColor(212, 208, 200), // 10 active border
        RGBColor(212, 208, 200), // 11 inactive border
        RGBColor(128, 128, 128), // 12 application workspace
        RGBColor(10, 36, 106),   // 13 highlight
        RGBColor(255, 255, 255), // 14 highlight text
        RGBColor(212, 208, 200), // 15 button face
        RGBColor(128, 128, 128), // 16 button shadow
        RGBColor(128, 128, 128), // 17 grey text
        RGBColor(0, 0, 0),       // 18 button text
        RGBColor(212, 208, 200), // 19 inactive caption text
        RGBColor(255, 255, 255), // 20 button highlight
        RGBColor(64, 64, 64),    // 21 3D dark shadow
        RGBColor(212, 208, 200), // 22 3D light
        RGBColor(0, 0, 0),       // 23 info text
        RGBColor(255, 255, 225), // 24 info background
        RGBColor(181, 181, 181), // 25 (unused)
        RGBColor(0, 0, 128),     // 26 hot light
        RGBColor(166, 202, 240), // 27 gradient active caption
        RGBColor(192, 192, 192), // 28 gradient inactive caption
        RGBColor(49, 106, 197),  // 29 menu highlight
        RGBColor(212, 208, 200), // 30 menu bar
    };
    if (index < 0 || index >= int(classic.size()))
        return clBlack;
    return classic[std::size_t(index)];
}

TColor SystemColorToRGB(int index)
{
    const TSystemColorResolver& resolver = Resolver();
    const TColor color = resolver ? resolver(index) : ClassicSystemColor(index);
    // A resolver answering with another system colour would make callers loop or mix markers in.
    return color & 0x00FFFFFF;
}

TColor ColorToRGB(TColor color)
{
    if (IsSystemColor(color))
        return SystemColorToRGB(color & 0xFF);
    return color & 0x00FFFFFF;
}

TColor BlendColor(TColor a, TColor b, int weight)
{
    const TColor rgbA = ColorToRGB(a);
    const TColor rgbB = ColorToRGB(b);
    const qint64 divisor = weight < 100 ? 100 : 1000;
    // Weights outside 0..divisor would push a channel out of 0..255; clamp to keep a colour.
    auto mix = [&](int channelA, int channelB) {
        const qint64 value =
            (qint64(channelA) * weight + qint64(channelB) * (divisor - weight) + divisor / 2) /
            divisor;
        return int(std::clamp<qint64>(value, 0, 255));
    };
    return RGBColor(mix(RedOf(rgbA), RedOf(rgbB)), mix(GreenOf(rgbA), GreenOf(rgbB)),
                    mix(BlueOf(rgbA), BlueOf(rgbB)));
}

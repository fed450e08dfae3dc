/*
 * Holds a fixed list of caption and character-set number pairs for font settings, and finds a
 * number's position in that list by a linear search.
 */
#include "options/uFontCharsets.h"

namespace
{
constexpr TFontCharset cFontCharsets[] = {
    {"ANSI characters", 0},
    {"Standard characters", 1},
    {"Symbol characters", 2},
    {"Macintosh characters", 77},
    {"Japanese shift-JIS characters", 128},
    {"Korean characters (Wansung)", 129},
    {"Korean characters (Johab)", 130},
    {"Simplified Chinese", 134},
    {"Traditional Chinese", 136},
    {"Greek characters", 161},
    {"Turkish characters", 162},
    {"Vietnamese characters", 163},
    {"Hebrew characters", 177},
    {"Arabic characters", 178},
    {"Baltic characters", 186},
    {"Cyrillic characters", 204},
    {"Thai characters", 222},
    {"Eastern european countries", 238},
    {"OEM characters", 255},
};
} // namespace

std::span<const TFontCharset> FontCharsets()
{
    // The array has static storage, so the returned span stays valid for the whole run of the
    // program.
    return cFontCharsets;
}

int FontCharsetIndex(int charset)
{
    // Returns the first match: for example, 128 gives 4. A number that is not listed, such as 3,
    // falls through to -1.
    for (std::size_t i = 0; i < std::size(cFontCharsets); ++i)
        if (cFontCharsets[i].Charset == charset)
            return int(i);
    return -1;
}

#pragma once

// The character sets a font setting offers, in the order of the settings pages' lists.

#include <QString>
#include <span>

struct TFontCharset {
    const char* Caption;
    int Charset; // the font's character-set number
};

std::span<const TFontCharset> FontCharsets();
// The list position of charset, -1 when the list does not hold it.
int FontCharsetIndex(int charset);

#pragma once

// What one highlighting style looks like: colours and the font's weight, slant and underline.

#include "platform/uColors.h"

struct TTextStyle {
    TColor Fore = clBlack;
    TColor Back = clNone; // clNone: the text's background
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const TTextStyle& other) const = default;
};

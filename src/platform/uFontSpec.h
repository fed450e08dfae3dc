#pragma once

// A font as the option groups keep it and the editor controls take it.

#include "platform/uColors.h"

#include <QString>

// A font as the options keep it. Size is in points; Charset is a character-set number 0..255
// (1 is the default character set).
struct TFontSpec {
    QString Name;
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clWindowText;
    int Charset = 1;

    bool operator==(const TFontSpec& other) const = default;
};

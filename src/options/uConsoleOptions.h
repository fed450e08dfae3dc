#pragma once

// The console group ("Console\"): the output view's font and background, and whether the
// console panel shows itself when a command runs.

#include "options/uCustomOptions.h"

class TConsoleOptions : public TCustomOptions
{
public:
    TConsoleOptions();

    void Load() override;
    void Save() override;
    void ApplyToConsole(TConsoleViewProperties& view);
    void ReadFromConsole(const TConsoleViewProperties& view);

    bool AutoShow() const { return m_autoShow; }
    void SetAutoShow(bool value) { m_autoShow = value; }
    TFontSpec Font() const { return m_font; }
    void SetFont(const TFontSpec& value) { m_font = value; }
    TColor Background() const { return m_background; }
    void SetBackground(TColor value) { m_background = value; }

private:
    TOptionTable Table();

    bool m_autoShow = false;
    TFontSpec m_font;
    TColor m_background = clBlack;
};

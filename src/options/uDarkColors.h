#pragma once

// The highlighters' colours for a dark theme: the built-in colours with the same hues, text made
// light enough to read on a dark background and backgrounds made dark. Colours that name a
// system colour, and "no colour", stay as they are: they follow the theme on their own.

#include "options/dmHL.h"
#include "platform/uColors.h"

#include <QList>

// A text colour that reads on a dark background.
TColor DarkTextColor(TColor color);
// A background colour for a dark theme.
TColor DarkPaperColor(TColor color);
// The attributes with both colours made so; names, styles and style numbers stay.
QList<THighlighterAttribute> DarkAttributes(const QList<THighlighterAttribute>& attributes);
// Whether two lists give every attribute of the same name the same colours and style.
bool SameColors(const QList<THighlighterAttribute>& a, const QList<THighlighterAttribute>& b);

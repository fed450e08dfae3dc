#pragma once

// The marker: every occurrence of a text in the lines an editor shows is highlighted. In the
// marker text "*" and "?" each stand for any one character; every other character must match
// exactly, letter case included. Occurrences may overlap: the search goes on at the character
// after a hit's first one.

#include <QList>
#include <QStringView>
#include <utility>

// The occurrences in a line as (start, length) in UTF-16 units of the line.
QList<std::pair<qsizetype, qsizetype>> FindMarkerOccurrences(QStringView line, QStringView marker);

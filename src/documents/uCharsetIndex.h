#pragma once

// The charset index: the number by which the charset menu, the position history ("history.data")
// and scripts name a charset. The numbers never change meaning:
// - 0 to 10 are the eleven charsets of the charset menu, "Windows" to "UTF-16" (uCharset.h).
// - 11 upwards are the More charsets: code pages read and written through the system's
//   converters, numbered in the order of the table in uCharsetIndex.cpp (11 "Windows-1250", 12
//   "Windows-1251", ...). New ones are only ever appended; a charset the system has no converter
//   for keeps its number and is not offered.
// A number outside the index, or one that is not available here, names no charset: a switch to it
// changes nothing.

#include <QList>
#include <QString>

constexpr int cCharsetMoreFirst = 11;

struct TMoreCharset {
    const char* Caption;   // shown in the More menu and the status bar
    const char* Converter; // the system converter's name
    bool MultiByte;        // characters take one to four bytes (Shift_JIS, GBK, ...)
    int Family;            // items of one family stand together in the menu
};

// The caption of a family of More charsets ("Windows", "ISO-8859", ...).
QString MoreCharsetFamilyCaption(int family);

// One past the highest charset index.
int CharsetIndexEnd();
// The More charset of an index; nullptr for the eleven and for numbers outside the index.
const TMoreCharset* MoreCharset(int charset);
// Whether the system can read and write a charset: the eleven always, a More charset when its
// converter exists. Cheap enough for a menu; the charset's tables are built on first use.
bool IsCharsetAvailable(int charset);
// The More charsets the system offers, in menu order.
QList<int> AvailableMoreCharsets();

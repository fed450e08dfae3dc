/*
 * Checks FindMarkerOccurrences against a table of lines and markers, with each result a list of
 * start and length pairs in UTF-16 units.
 */
#include "texttools/uMarker.h"

#include <gtest/gtest.h>

namespace
{

// By the cases, "?" and "*" each match exactly one character, and matches may overlap. The match
// is case-sensitive. An empty marker, or one longer than the line, finds nothing. A wildcard over
// a surrogate pair takes both units, which gives length 4.
TEST(MarkerTest, Occurrences)
{
    using TFound = QList<std::pair<qsizetype, qsizetype>>;
    const struct {
        const char* Name;
        QString Line;
        QString Marker;
        TFound Expected;
    } cases[] = {
        {"question_mark_any_char", QStringLiteral("abc a-c ac"), QStringLiteral("a?c"),
         TFound{{0, 3}, {4, 3}}},
        {"star_is_one_char_too", QStringLiteral("abc"), QStringLiteral("a*c"), TFound{{0, 3}}},
        {"overlapping", QStringLiteral("aaaa"), QStringLiteral("aa"),
         TFound{{0, 2}, {1, 2}, {2, 2}}},
        {"case_sensitive", QStringLiteral("Abc abc"), QStringLiteral("abc"), TFound{{4, 3}}},
        {"empty_marker", QStringLiteral("abc"), QString(), TFound{}},
        {"longer_than_line", QStringLiteral("ab"), QStringLiteral("abc"), TFound{}},
        {"wildcard_takes_a_whole_surrogate_pair", QStringLiteral("x\U0001F600y"),
         QStringLiteral("x?y"), TFound{{0, 4}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindMarkerOccurrences(c.Line, c.Marker), c.Expected) << c.Name;
}

} // namespace

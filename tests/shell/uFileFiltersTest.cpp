/*
 * Checks DialogFilterList, which turns a pipe-separated catalogue of name and pattern pairs into
 * the filter strings a file dialog reads. It runs against a hand-made catalogue and against every
 * scheme the highlighters ship.
 */
#include "shell/uFileFilters.h"
#include "options/dmHL.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

namespace
{

TEST(FileFiltersTest, CatalogueFiltersBecomeDialogFiltersWithTheirOwnPatterns)
{
    // Each pair's label loses its own parenthesised group, which is replaced by the patterns from
    // the pattern half. So "*.c;*.cpp" gives "(*.c *.cpp)" and "*.*" gives "(*)". A pair with no
    // patterns is dropped. A pair with no name is labelled by its patterns, and the repeated "*.x"
    // appears once.
    EXPECT_EQ(
        DialogFilterList(QStringLiteral("All Files (*.*)|*.*"
                                        "|C++ Files (*.c,*.cpp)|*.c;*.cpp"
                                        "|Pascal Files (*.pas)|*.pas; *.~pas"
                                        "|No Patterns|"
                                        "||*.x;*.x")),
        (QStringList{QStringLiteral("All Files (*)"), QStringLiteral("C++ Files (*.c *.cpp)"),
                     QStringLiteral("Pascal Files (*.pas *.~pas)"), QStringLiteral("*.x (*.x)")}));
}

TEST(FileFiltersTest, EveryShippedSchemeGivesAFilterTheFileDialogCanRead)
{
    // The dialog takes the patterns from the last parenthesised group.
    const QRegularExpression dialogFilter(QStringLiteral(R"(^[^()]+ \(([^()]+)\)$)"));
    TdmHighlighters highlighters;
    // mid(1) drops the first character of the catalogue string before conversion. The size check
    // then shows there is exactly one dialog filter per highlighter.
    const QStringList filters = DialogFilterList(highlighters.DialogFilters().mid(1));
    EXPECT_EQ(filters.size(), highlighters.Count());
    for (const QString& filter : filters)
        EXPECT_TRUE(dialogFilter.match(filter).hasMatch()) << filter;
}

} // namespace

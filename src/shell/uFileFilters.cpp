/*
 * Splits the catalogue string on "|", pairs each description with the part after it, and rebuilds
 * the shown list from that part's trimmed, deduplicated ";"-separated patterns.
 */
#include "shell/uFileFilters.h"

QStringList DialogFilterList(const QString& pipeFilters)
{
    const QStringList parts = pipeFilters.split(QLatin1Char('|'));
    QStringList filters;
    // Walks the parts two at a time, so an unpaired last part is dropped; "C
    // (*.c,*.h)|*.c;*.h;*.c" gives "C (*.c *.h)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QStringList patterns;
        for (const QString& piece : parts[i + 1].split(QLatin1Char(';'))) {
            QString pattern = piece.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (!pattern.isEmpty() && !patterns.contains(pattern))
                patterns.append(pattern);
        }
        if (patterns.isEmpty())
            continue;
        // An empty description takes the pattern list as its text, so "|*.c" gives "*.c (*.c)".
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

#pragma once

// File-type filters as the highlighter catalogue keeps them ("Description (*.c,*.h)|*.c;*.h",
// pairs joined by "|") turned into the filters of a file dialog ("Description (*.c *.h)").

#include <QString>
#include <QStringList>

// One dialog filter per description and pattern pair, in order. The description keeps its text
// without the pattern list it shows; the list shown is made from the patterns themselves, since
// those are what the dialog matches. "*.*" becomes "*": on Linux a name need not have a dot.
// A pair without patterns is left out.
QStringList DialogFilterList(const QString& pipeFilters);

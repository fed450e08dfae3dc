#include "texttools/uMarker.h"

namespace
{

// The UTF-16 units of the character at a position: two for a surrogate pair.
qsizetype CharacterLength(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

// The length of the match of marker at a position of line; -1 for none.
qsizetype MatchAt(QStringView line, qsizetype at, QStringView marker)
{
    qsizetype position = at;
    for (qsizetype m = 0; m < marker.size();) {
        if (position >= line.size())
            return -1;
        const qsizetype lineChar = CharacterLength(line, position);
        const qsizetype markerChar = CharacterLength(marker, m);
        const bool wildcard = marker[m] == u'*' || marker[m] == u'?';
        if (!wildcard && line.sliced(position, lineChar) != marker.sliced(m, markerChar))
            return -1;
        position += lineChar;
        m += markerChar;
    }
    return position - at;
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> FindMarkerOccurrences(QStringView line, QStringView marker)
{
    QList<std::pair<qsizetype, qsizetype>> found;
    if (marker.isEmpty())
        return found;
    for (qsizetype at = 0; at < line.size(); at += CharacterLength(line, at)) {
        if (const qsizetype length = MatchAt(line, at, marker); length > 0)
            found.append({at, length});
    }
    return found;
}

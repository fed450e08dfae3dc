/*
 * Paints plain text for a QScintilla editor, giving link-like addresses the Link style and the
 * rest Text. styleText widens each requested range back to the start of its line, reads the raw
 * bytes and splits them into lines. It takes each line's matches from FindLinks and emits
 * setStyling runs in order. The runs follow on from startStyling, so their lengths must add up to
 * exactly the bytes covered.
 */
#include "options/wdgLinkLexer.h"

#include "options/wdgLexerRoles.h"

#include <QRegularExpression>
#include <QString>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdint>

TLinkLexer::TLinkLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
}

const char* TLinkLexer::language() const
{
    return "Text";
}

QString TLinkLexer::description(int style) const
{
    switch (style) {
    case Text:
        return QStringLiteral("Text");
    case Link:
        return QStringLiteral("Link");
    }
    return QString();
}

QColor TLinkLexer::defaultColor(int style) const
{
    return RoleColor(style == Link ? srLink : srDefault);
}

QFont TLinkLexer::defaultFont(int style) const
{
    return RoleFont(style == Link ? srLink : srDefault, QsciLexerCustom::defaultFont(style));
}

QList<std::pair<int, int>> TLinkLexer::FindLinks(const char* text, int length)
{
    // A link ends before blanks, quotes and angle brackets; trailing punctuation belongs to the
    // sentence around it.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.])(?:(?:https?|ftp|file)://|www\.|ftp\.|news:|mailto:))"
                       R"([^\s<>"'`]*[^\s<>"'`.,;:!?)\]}]|)"
                       R"((?<![\w.%+-])[\w.%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<int, int>> links;
    if (length <= 0)
        return links;
    // Latin-1 keeps one character per byte, so match offsets are byte offsets.
    const QString line = QString::fromLatin1(text, length);
    QRegularExpressionMatchIterator it = pattern.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Offsets are relative to the line passed in; styleText adds the line's start before using
        // them.
        links.append({int(match.capturedStart()), int(match.capturedLength())});
    }
    return links;
}

void TLinkLexer::styleText(int start, int end)
{
    QsciScintilla* editor = this->editor();
    if (!editor || end <= start)
        return;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    end = int(std::min<long>(end, length));
    const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    // Styling restarts at the start of the line so that a link beginning before the requested
    // start is matched whole; a start of 25 on a line beginning at 20 becomes 20.
    start = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    if (end <= start)
        return;
    const char* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start)));
    if (!text)
        return;
    startStyling(start);
    const int total = end - start;
    int pos = 0;
    while (pos < total) {
        int eol = pos;
        while (eol < total && text[eol] != '\n' && text[eol] != '\r')
            ++eol;
        int styled = pos;
        for (const auto& [offset, size] : FindLinks(text + pos, eol - pos)) {
            if (pos + offset > styled)
                setStyling(pos + offset - styled, Text);
            setStyling(size, Link);
            styled = pos + offset + size;
        }
        // Line breaks, including a CR LF pair, join the trailing Text run, so the next line starts
        // right after them.
        while (eol < total && (text[eol] == '\n' || text[eol] == '\r'))
            ++eol;
        if (eol > styled)
            setStyling(eol - styled, Text);
        pos = eol;
    }
}

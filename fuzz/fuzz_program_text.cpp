// Feeds arbitrary bytes to the reader of the program's own text files (the history, the last-open
// list, language files, job descriptions) and to the position history that is kept in one.
//
// - Reading never yields a line holding a line break, and what was read writes back to a file
//   that reads the same lines (a line cannot end in a carriage return, and the text cannot begin
//   with a byte order mark: the reader takes both as part of the file's form).
// - Every line taken as a language entry is trimmed of blanks at both ends and holds at most the
//   longest entry's number of characters, never half of a surrogate pair that the line held whole.
// - Whatever "history.data" holds, storing a position writes at most the kept number of lines, and
//   the position just stored is the one restored.

#include "base/uLanguage.h"
#include "base/uProgramText.h"
#include "documents/uHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace
{

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool IsWholeEntry(const QString& line, const QString& entry)
{
    if (!line.contains(entry))
        return false;
    if (!entry.isEmpty() && (entry.front().unicode() <= 0x20 || entry.back().unicode() <= 0x20))
        return false;
    const qsizetype characters = entry.toUcs4().size();
    if (characters > cMaxEntryLength)
        return false;
    // A pair cut in two would leave a high surrogate last where the line went on with its low half.
    const qsizetype at = line.indexOf(entry);
    const qsizetype end = at + entry.size();
    return entry.isEmpty() || !entry.back().isHighSurrogate() || end >= line.size() ||
           !line[end].isLowSurrogate();
}

bool RoundTrips(const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            return false;
    return lines.isEmpty() || !lines.first().startsWith(QChar(0xFEFF));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        abort();
    static const QString existing = folder.filePath(QStringLiteral("page.txt"));
    static const bool made = WriteBytes(existing, "text\n");
    if (!made)
        abort();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = folder.filePath(QStringLiteral("history.data"));
    if (!WriteBytes(path, bytes))
        abort();

    bool ok = false;
    const QStringList lines = ReadProgramTextLines(path, &ok);
    if (!ok)
        abort();
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\n')))
            abort();
        if (!IsWholeEntry(line, LanguageEntryFromLine(line)))
            abort();
    }
    if (RoundTrips(lines)) {
        const QString copy = folder.filePath(QStringLiteral("copy.txt"));
        if (!WriteProgramTextLines(copy, lines))
            abort();
        if (ReadProgramTextLines(copy, &ok) != lines || !ok)
            abort();
    }

    const THistory history(true, path);
    THistoryRecord before;
    history.RestorePosition(existing, before);

    THistoryRecord record;
    record.FileName = existing;
    record.CaretX = 7;
    record.CaretY = 12;
    record.TopLine = 3;
    record.HighlighterName = QStringLiteral("HTML");
    record.Charset = 1;
    record.LineBreakStyle = 1;
    if (!history.StorePosition(record))
        abort();
    if (ReadProgramTextLines(path, &ok).size() > THistory::cHistoryMaxEntries || !ok)
        abort();
    THistoryRecord after;
    if (!history.RestorePosition(existing, after))
        abort();
    if (after.FileName != QDir::cleanPath(existing) || after.CaretX != record.CaretX ||
        after.CaretY != record.CaretY || after.TopLine != record.TopLine ||
        after.HighlighterName != record.HighlighterName || after.Charset != record.Charset ||
        after.LineBreakStyle != record.LineBreakStyle)
        abort();
    return 0;
}

#include "search/uSearch.h"

#include "search/uRegex.h"

#include <QHash>
#include <cstring>

namespace
{

using TSection = QHash<QString, QString>;

QList<QByteArrayView> SplitLines(const QByteArray& text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(QByteArrayView(text).sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QByteArrayView(text).sliced(start));
    return lines;
}

int ReadInteger(const TSection& section, const QString& key, int fallback)
{
    const auto found = section.constFind(key);
    if (found == section.constEnd())
        return fallback;
    const QString& value = *found;
    bool ok = false;
    int number = 0;
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = value.mid(2).toInt(&ok, 16);
    else
        number = value.toInt(&ok, 10);
    return ok ? number : fallback;
}

bool ReadBool(const TSection& section, const QString& key, bool fallback)
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

QString ReadString(const TSection& section, const QString& key, const QString& fallback)
{
    return section.value(key, fallback);
}

QStringList ReadList(const TSection& section)
{
    QStringList list;
    const int count = ReadInteger(section, QStringLiteral("count"), 0);
    for (qint64 i = 1; i <= qint64(count) + 1; ++i) {
        const QString value = section.value(QString::number(i));
        if (!value.isEmpty())
            list.append(value);
    }
    return list;
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

TSearchJob ReadSearchJob(const QByteArray& text, bool* hasMain)
{
    QHash<QString, TSection> sections;
    TSection* current = nullptr;
    for (const QByteArrayView raw : SplitLines(text)) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            // A section given again replaces the earlier one.
            current = &sections[name];
            current->clear();
            continue;
        }
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue; // a bare entry: no job key has that form
        current->insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    if (hasMain)
        *hasMain = sections.contains(QStringLiteral("main"));

    const TSection main = sections.value(QStringLiteral("main"));
    TSearchJob job;
    job.FindText = ReadString(main, QStringLiteral("findtext"), QString());
    job.ReplaceText = ReadString(main, QStringLiteral("replacetext"), job.FindText);
    job.DoReplace = ReadBool(main, QStringLiteral("doreplace"), false);
    job.MatchCase = ReadBool(main, QStringLiteral("matchcase"), false);
    job.WholeWords = ReadBool(main, QStringLiteral("wholewords"), false);
    job.RegExp = ReadBool(main, QStringLiteral("regexp"), false);
    job.Recurse = ReadBool(main, QStringLiteral("recurse"), false);
    job.FileFilter = ReadString(main, QStringLiteral("filefilter"), QStringLiteral("*.*"));
    job.DispLines = ReadBool(main, QStringLiteral("displines"), false);
    job.MatchCount = ReadBool(main, QStringLiteral("matchcount"), false);
    job.CheckBinary = ReadBool(main, QStringLiteral("checkbinary"), false);
    job.SkipBinary = ReadBool(main, QStringLiteral("skipbinary"), false);
    job.ForceBakFiles = ReadBool(main, QStringLiteral("forcebakfiles"), false);
    job.Backup = ReadBool(main, QStringLiteral("backup"), true);
    job.EscapeSeq = ReadBool(main, QStringLiteral("escapeseq"), false);
    job.Idle = ReadInteger(main, QStringLiteral("idle"), 0);
    job.Files = ReadList(sections.value(QStringLiteral("files")));
    job.Dirs = ReadList(sections.value(QStringLiteral("dirs")));

    job.FileFilter.replace(QLatin1Char(';'), QLatin1String(", "));
    if (job.DoReplace) {
        if (job.FindText.isEmpty()) {
            job.DoReplace = false;
        } else {
            job.CheckBinary = true;
            job.SkipBinary = true;
        }
    }
    return job;
}

QByteArray WriteSearchJob(const TSearchJob& job)
{
    // Values are single lines whose outer spaces the reader trims: a find text with leading or
    // trailing spaces cannot be carried by this format.
    QString out;
    auto value = [&out](const char* key, const QString& text) {
        out += QLatin1String(key) + QLatin1Char('=') + text + QLatin1Char('\n');
    };
    auto flag = [&value](const char* key, bool on) { value(key, on ? "1" : "0"); };
    out += QLatin1String("[main]\n");
    value("findtext", job.FindText);
    value("replacetext", job.ReplaceText);
    flag("doreplace", job.DoReplace);
    flag("matchcase", job.MatchCase);
    flag("wholewords", job.WholeWords);
    flag("regexp", job.RegExp);
    flag("recurse", job.Recurse);
    value("filefilter", job.FileFilter);
    flag("displines", job.DispLines);
    flag("matchcount", job.MatchCount);
    flag("checkbinary", job.CheckBinary);
    flag("skipbinary", job.SkipBinary);
    flag("forcebakfiles", job.ForceBakFiles);
    flag("backup", job.Backup);
    flag("escapeseq", job.EscapeSeq);
    value("idle", QString::number(job.Idle));
    auto list = [&out, &value](const char* section, const QStringList& entries) {
        out += QLatin1Char('[') + QLatin1String(section) + QLatin1String("]\n");
        value("count", QString::number(entries.size()));
        for (qsizetype i = 0; i < entries.size(); ++i)
            value(QByteArray::number(i + 1).constData(), entries[i]);
    };
    list("files", job.Files);
    list("dirs", job.Dirs);
    return out.toUtf8();
}

void TUnixStringList::Clear()
{
    m_lines.clear();
    m_terminators.clear();
}

void TUnixStringList::SetText(QByteArrayView text)
{
    Clear();
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text = text.first(zero);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (!IsLineBreak(c))
            continue;
        m_lines.append(text.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            m_terminators.append(ltCrLf);
            ++i;
        } else {
            m_terminators.append(c == '\r' ? ltCr : ltLf);
        }
        start = i + 1;
    }
    if (start < n) {
        m_lines.append(text.sliced(start).toByteArray());
        m_terminators.append(ltNone);
    }
}

QByteArray TUnixStringList::Text() const
{
    static const char* const terminators[] = {"\r\n", "\r", "\n", ""};
    QByteArray out;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        out.append(m_lines[i]).append(terminators[m_terminators[i]]);
    return out;
}

QByteArray AsciiLower(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* target = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        target[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
    return out;
}

bool IsWordByte(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

TSearch::TSearch() = default;
TSearch::~TSearch() = default;

void TSearch::SetPattern(const QByteArray& pattern)
{
    m_pattern = pattern;
    m_comparePattern = m_matchCase ? pattern : AsciiLower(pattern);
    m_regexReady = false;
}

void TSearch::SetMatchCase(bool on)
{
    m_matchCase = on;
    SetPattern(m_pattern);
}

void TSearch::SetRegExp(bool on)
{
    m_regExp = on;
    m_regexReady = false;
}

void TSearch::SetText(QByteArrayView text)
{
    const qsizetype zero = text.indexOf('\0');
    m_text = (zero >= 0 ? text.first(zero) : text).toByteArray();
}

bool TSearch::Execute()
{
    return m_regExp ? ExecuteRegExp() : ExecutePlain();
}

bool TSearch::Qualifies(QByteArrayView line, qsizetype start) const
{
    if (!m_wholeWords)
        return true;
    if (start > 0 && IsWordByte(line[start - 1]))
        return false;
    const qsizetype after = start + m_comparePattern.size();
    return after >= line.size() || !IsWordByte(line[after]);
}

bool TSearch::ExecutePlain()
{
    const qsizetype m = m_comparePattern.size();
    // A line never holds a line break, so a pattern with one cannot occur.
    if (m == 0 || m_comparePattern.contains('\r') || m_comparePattern.contains('\n'))
        return false;
    const QByteArray compare = m_matchCase ? m_text : AsciiLower(m_text);
    const char* base = compare.constData();
    const qsizetype n = compare.size();

    // Line tracking: lines are only located where an occurrence lies.
    qint64 lineNumber = 1;
    qsizetype lineStart = 0;
    qsizetype lineEnd = -1; // end of the current line once known
    qsizetype scanned = 0;  // line breaks before this offset are counted

    QByteArray out; // replacing: the text up to `copied`, with the replacements made
    qsizetype copied = 0;
    qsizetype outLineStart = 0;
    bool found = false;

    qsizetype pos = 0;
    while (pos <= n - m) {
        const void* hit =
            ::memmem(base + pos, size_t(n - pos), m_comparePattern.constData(), size_t(m));
        if (!hit)
            break;
        const qsizetype p = static_cast<const char*>(hit) - base;
        bool newLine = false;
        for (qsizetype i = scanned; i < p; ++i) {
            const char c = base[i];
            if (!IsLineBreak(c))
                continue;
            if (c == '\r' && i + 1 < n && base[i + 1] == '\n')
                ++i;
            ++lineNumber;
            lineStart = i + 1;
            newLine = true;
        }
        scanned = p;
        if (newLine || lineEnd < 0) {
            lineEnd = p;
            while (lineEnd < n && !IsLineBreak(base[lineEnd]))
                ++lineEnd;
            outLineStart = out.size() + (lineStart - copied);
        }
        const QByteArrayView compareLine(base + lineStart, lineEnd - lineStart);
        if (Qualifies(compareLine, p - lineStart)) {
            found = true;
            if (m_replace) {
                out.append(QByteArrayView(m_text).sliced(copied, p - copied));
                const qsizetype column = out.size() - outLineStart + 1;
                out.append(m_replacement);
                copied = p + m;
                const QByteArray lineText =
                    out.mid(outLineStart) +
                    QByteArrayView(m_text).sliced(copied, lineEnd - copied).toByteArray();
                if (OnMatch)
                    OnMatch({lineNumber, column, lineText});
            } else if (OnMatch) {
                OnMatch({lineNumber, p - lineStart + 1,
                         QByteArrayView(m_text).sliced(lineStart, lineEnd - lineStart)});
            }
        }
        // A skipped occurrence is skipped whole: the next one starts after it.
        pos = p + m;
    }
    if (m_replace && found) {
        out.append(QByteArrayView(m_text).sliced(copied));
        m_text = out;
    }
    return found;
}

TRegex& TSearch::Regex()
{
    if (!m_regex)
        m_regex = std::make_unique<TRegex>();
    if (!m_regexReady) {
        if (!m_regex->Compile(m_pattern, m_matchCase ? roNone : roCaseInsensitive))
            throw ESearchError(QStringLiteral("Regular Expression Error: %1 at offset %2")
                                   .arg(m_regex->ErrorString())
                                   .arg(m_regex->ErrorOffset())
                                   .toStdString());
        m_regexReady = true;
    }
    return *m_regex;
}

bool TSearch::ExecuteRegExp()
{
    TRegex& regex = Regex();
    auto fail = [&regex]() {
        throw ESearchError(
            QStringLiteral("Regular Expression Error: %1").arg(regex.ErrorString()).toStdString());
    };
    const QByteArrayView text(m_text);
    const qsizetype n = text.size();
    QByteArray out;
    bool found = false;
    qint64 lineNumber = 0;
    qsizetype start = 0;
    while (start < n) {
        ++lineNumber;
        qsizetype end = start;
        while (end < n && !IsLineBreak(text[end]))
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (text[next] == '\r' && next + 1 < n && text[next + 1] == '\n') ? 2 : 1;
        const QByteArrayView line = text.sliced(start, end - start);

        TRegexMatch match;
        TRegexResult result = regex.Find(line, 0, match);
        QByteArray newLine; // replacing: the line so far
        qsizetype from = 0; // replacing: the first byte of line not yet in newLine
        qsizetype shift = 0;
        bool lineMatched = false;
        while (result == TRegexResult::rrMatch) {
            found = lineMatched = true;
            const qsizetype q = match.Start();
            if (m_replace) {
                newLine.append(line.sliced(from, q - from)).append(m_replacement);
                if (OnMatch) {
                    const QByteArray lineText = newLine + line.sliced(match.End()).toByteArray();
                    OnMatch({lineNumber, q + shift + 1, lineText});
                }
                shift += m_replacement.size() - match.Length();
                from = match.End();
            } else if (OnMatch) {
                OnMatch({lineNumber, q + 1, line});
            }
            TRegexMatch nextMatch;
            result = regex.FindNext(line, match, nextMatch);
            match = nextMatch;
        }
        if (result == TRegexResult::rrError)
            fail();
        if (m_replace) {
            if (lineMatched)
                out.append(newLine).append(line.sliced(from));
            else
                out.append(line);
            out.append(text.sliced(end, next - end));
        }
        start = next;
    }
    if (m_replace && found)
        m_text = out;
    return found;
}

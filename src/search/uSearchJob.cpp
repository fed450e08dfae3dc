/*
 * Reads and writes the key=value job description that drives a search-in-files run. ReadSearchJob
 * splits the text into lines and groups entries into lower-cased sections. It then fills a
 * TSearchJob from [main], with a default for every missing or unreadable key, and from the
 * numbered entries of [files] and [dirs]. WriteSearchJob emits every field in the layout the
 * reader expects. The views SplitLines returns point into the caller's buffer.
 */
#include "search/uSearchJob.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>

namespace
{

using TSection = QHash<QString, QString>;

// CR LF, a lone CR and a lone LF each end one line, and empty lines are kept; text after the last
// terminator becomes a final line, so "a\r\nb" gives "a" and "b".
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
    // A "0x" or "0X" prefix selects base 16, so "0x1F" reads 31; a value the chosen base rejects
    // gives the fallback.
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = value.mid(2).toInt(&ok, 16);
    else
        number = value.toInt(&ok, 10);
    return ok ? number : fallback;
}

bool ReadBool(const TSection& section, const QString& key, bool fallback)
{
    // Any nonzero number is true, and a non-numeric value falls back as a missing key does.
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
    // Entries are looked up by number from 1 upward and empty ones are dropped, so gaps in the
    // numbering close up; the bound is taken in qint64 so a count at the int maximum cannot
    // overflow.
    for (qint64 i = 1; i <= qint64(count) + 1; ++i) {
        const QString value = section.value(QString::number(i));
        if (!value.isEmpty())
            list.append(value);
    }
    return list;
}

} // namespace

TSearchJob ReadSearchJob(const QByteArray& text, bool* hasMain)
{
    QHash<QString, TSection> sections;
    TSection* current = nullptr;
    for (const QByteArrayView raw : SplitLines(text)) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Lines are trimmed first, so indented headers and entries still parse.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            // A section given again replaces the earlier one.
            current = &sections[name];
            current->clear();
            continue;
        }
        // Entries before the first section header belong to no section and are ignored.
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue; // a bare entry: no job key has that form
        // Keys are lower-cased, so FindText= and findtext= are one key, and a later entry
        // overwrites an earlier one.
        current->insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    if (hasMain)
        *hasMain = sections.contains(QStringLiteral("main"));

    const TSection main = sections.value(QStringLiteral("main"));
    TSearchJob job;
    job.FindText = ReadString(main, QStringLiteral("findtext"), QString());
    // Without a replacetext key the replacement is the find text itself.
    job.ReplaceText = ReadString(main, QStringLiteral("replacetext"), job.FindText);
    job.DoReplace = ReadBool(main, QStringLiteral("doreplace"), false);
    job.MatchCase = ReadBool(main, QStringLiteral("matchcase"), false);
    job.WholeWords = ReadBool(main, QStringLiteral("wholewords"), false);
    job.RegExp = ReadBool(main, QStringLiteral("regexp"), false);
    job.Recurse = ReadBool(main, QStringLiteral("recurse"), false);
    // An absent filefilter means "*.*", and below, an absent backup means true.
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

    // "*.c;*.h" reads as "*.c, *.h".
    job.FileFilter.replace(QLatin1Char(';'), QLatin1String(", "));
    if (job.DoReplace) {
        // A replace with nothing to find falls back to a plain search; any other replace forces
        // binary files to be checked and skipped.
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
        // Count comes before the entries here, after them in SearchInFilesJobText; the reader
        // looks entries up by key, so both orders read the same.
        value("count", QString::number(entries.size()));
        for (qsizetype i = 0; i < entries.size(); ++i)
            value(QByteArray::number(i + 1).constData(), entries[i]);
    };
    list("files", job.Files);
    list("dirs", job.Dirs);
    return out.toUtf8();
}

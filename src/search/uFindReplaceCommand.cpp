/*
 * Runs one search job from a file on the calling thread and prints to the given streams. It reads
 * the job text and checks it for a [main] section, then runs TFindReplaceRun, streaming result
 * lines to out as each file finishes. After the run it prints the totals, flushes out, and lists
 * each per-file failure on err. Refusals return 2, a run with failures returns 1, and a clean run
 * returns 0.
 */
#include "search/uFindReplaceCommand.h"

#include "search/uFindReplace.h"

#include <QFile>

namespace
{

// Writes the text as UTF-8 bytes with no newline added, so callers append their own.
void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Each refusal is one line on err prefixed with "tessary: ", and its result is used directly as
// the exit code.
int Refuse(std::FILE* err, const QString& message)
{
    Print(err, QStringLiteral("tessary: %1\n").arg(message));
    return 2;
}

} // namespace

int RunSearchJobFile(const QString& jobFile, std::FILE* out, std::FILE* err)
{
    QFile file(jobFile);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(
            err,
            QStringLiteral("cannot read the job file %1: %2").arg(jobFile, file.errorString()));
    bool hasMain = false;
    // The job is used only when hasMain reports that the text held a [main] section.
    const TSearchJob job = ReadSearchJob(file.readAll(), &hasMain);
    if (!hasMain)
        return Refuse(
            err, QStringLiteral("%1 is not a search job: it has no [main] section").arg(jobFile));

    TFindReplaceRun run(job);
    // Lines are printed as each file is done, so a long run shows progress.
    run.OnResultLines = [out](const QStringList& lines) {
        for (const QString& line : lines)
            Print(out, line + QLatin1Char('\n'));
        std::fflush(out);
    };
    run.Execute();
    // A non-empty Error() means the run was refused outright (an invalid mask, for one), so no
    // totals are printed.
    if (!run.Error().isEmpty())
        return Refuse(err, run.Error());
    const TSearchCounters counters = run.Counters();
    Print(out, QStringLiteral("Found %1 total matches in %2 file(s).\n")
                   .arg(counters.Matches)
                   .arg(counters.FilesWithMatches));
    Print(out, QStringLiteral("Ready, searched %1 files in %2 second(s).\n")
                   .arg(counters.FilesSearched)
                   .arg(counters.ElapsedSeconds));
    std::fflush(out);
    // Out is flushed before the failures go to err, so the totals come first when both streams
    // reach the same terminal.
    for (const QString& failure : run.Failures())
        Print(err, QStringLiteral("tessary: %1\n").arg(failure));
    return run.Failures().isEmpty() ? 0 : 1;
}

// Feeds arbitrary bytes to the job description reader: it must not crash or hang, and a job it
// reads must write back to a description that reads to the same job.

#include "search/uSearchJob.h"

#include <cstdint>
#include <cstdlib>

namespace
{

bool SameJob(const TSearchJob& a, const TSearchJob& b)
{
    return a.FindText == b.FindText && a.ReplaceText == b.ReplaceText &&
           a.DoReplace == b.DoReplace && a.MatchCase == b.MatchCase &&
           a.WholeWords == b.WholeWords && a.RegExp == b.RegExp && a.Recurse == b.Recurse &&
           a.FileFilter == b.FileFilter && a.DispLines == b.DispLines &&
           a.MatchCount == b.MatchCount && a.CheckBinary == b.CheckBinary &&
           a.SkipBinary == b.SkipBinary && a.ForceBakFiles == b.ForceBakFiles &&
           a.Backup == b.Backup && a.EscapeSeq == b.EscapeSeq && a.Idle == b.Idle &&
           a.Files == b.Files && a.Dirs == b.Dirs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool hasMain = false;
    const TSearchJob job = ReadSearchJob(text, &hasMain);
    // The writer cannot carry every value (a find text with outer spaces or a line break, a
    // list entry holding "="), so the round trip is only checked for plain one-line values.
    auto plain = [](const QString& value) {
        return value == value.trimmed() && !value.contains(QLatin1Char('\n')) &&
               !value.contains(QLatin1Char('\r')) && !value.startsWith(QLatin1Char(';')) &&
               !value.startsWith(QLatin1Char('['));
    };
    bool carried = plain(job.FindText) && plain(job.ReplaceText) && plain(job.FileFilter);
    for (const QString& entry : job.Files + job.Dirs)
        carried = carried && plain(entry);
    if (!carried)
        return 0;
    const TSearchJob again = ReadSearchJob(WriteSearchJob(job));
    // Reading again turns ";" of the filter into ", " once more and may force the binary options:
    // both are idempotent, so the second read must agree with the first.
    if (!SameJob(ReadSearchJob(WriteSearchJob(again)), again))
        abort();
    return 0;
}

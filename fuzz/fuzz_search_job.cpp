// Feeds arbitrary bytes to the job description reader: it must not crash or hang, and a job it
// reads must write back to a description that reads back to that same job.

#include "search/uSearchJob.h"

#include <cstdint>
#include <cstdlib>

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
    // The reader's own changes (";" of the filter to ", ", the binary options of a replace job)
    // are made by the first read already: the read-back must be the job that was written.
    if (!(ReadSearchJob(WriteSearchJob(job)) == job))
        abort();
    return 0;
}

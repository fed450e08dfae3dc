// Feeds arbitrary bytes to the project file reader.
//
// - Bytes that read as a project give data whose written form reads back to the same data, and
//   writing that again gives the same bytes: a save never changes what a later open shows.
// - Every listed file and description line holds no line break (they could not be written back
//   as one line each), and no description line is empty.

#include "projects/uProject.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TProjectData read;
    QString why;
    if (!ParseProjectFile(bytes, read, &why)) {
        if (why.isEmpty())
            abort();
        return 0;
    }
    const auto holdsBreak = [](const QString& line) {
        return line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'));
    };
    for (const QString& file : read.Files)
        if (holdsBreak(file))
            abort();
    for (const QString& line : read.Description)
        if (line.isEmpty() || holdsBreak(line))
            abort();
    if (holdsBreak(read.Name))
        abort();

    const QByteArray written = FormatProjectFile(read);
    TProjectData again;
    if (!ParseProjectFile(written, again))
        abort();
    if (!(again == read))
        abort();
    if (FormatProjectFile(again) != written)
        abort();
    return 0;
}

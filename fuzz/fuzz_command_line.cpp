// Feeds arbitrary arguments (the input split at zero bytes, as the system hands them over) to the
// command-line parser. Whatever the arguments, the files to open are arguments themselves, in
// command-line order, none of them empty; every non-empty argument after "--" is one of them; a
// job file is named whenever a search-in-files run is asked for. (Caret positions are any number:
// placing the caret clamps them to the text.)

#include "shell/uCommandLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0'))
        arguments.append(QString::fromUtf8(part));

    const TCommandLine line = ParseCommandLine(arguments);
    // The files are a subsequence of the arguments.
    qsizetype next = 0;
    for (const TOpenRequest& request : line.Files) {
        if (request.FileName.isEmpty())
            abort();
        while (next < arguments.size() && arguments[next] != request.FileName)
            ++next;
        if (next == arguments.size())
            abort();
        ++next;
    }

    // After "--" (when it is not the job file of "--search-in-files"), every non-empty argument
    // is a file, the last ones last.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    if (end >= 0 && (end == 0 || arguments[end - 1] != QStringLiteral("--search-in-files"))) {
        QStringList after;
        for (qsizetype index = end + 1; index < arguments.size(); ++index)
            if (!arguments[index].isEmpty())
                after.append(arguments[index]);
        if (after.size() > line.Files.size())
            abort();
        for (qsizetype index = 0; index < after.size(); ++index)
            if (line.Files[line.Files.size() - after.size() + index].FileName != after[index])
                abort();
    }
    if (line.SearchInFiles && line.SearchJobFile.isEmpty())
        abort();
    return 0;
}

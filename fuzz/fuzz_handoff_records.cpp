// Feeds arbitrary bytes to the hand-off record parsers; the strings of an accepted argument block
// must build into a record that parses to the same strings.

#include "shell/uHandOff.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    QString folder;
    ParseFolderRecord(bytes, static_cast<qsizetype>(size), folder);
    QStringList strings;
    if (ParseArgumentRecord(bytes, static_cast<qsizetype>(size), strings)) {
        if (strings.isEmpty())
            abort();
        const QByteArray rebuilt = BuildArgumentRecord(strings.front(), strings.mid(1));
        QStringList again;
        if (!ParseArgumentRecord(rebuilt.constData(), rebuilt.size(), again) || again != strings)
            abort();
    }
    return 0;
}

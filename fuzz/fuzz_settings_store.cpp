// Feeds arbitrary text to the settings file parser; whatever parses must write back to a text
// that parses to the same tree.

#include "platform/uSettingsStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TStoreTree tree;
    QString error;
    if (!ParseStoreText(text, tree, &error))
        return 0;
    const QString written = StoreFileText(tree);
    TStoreTree again;
    if (!ParseStoreText(written, again, &error))
        abort();
    if (StoreFileText(again) != written)
        abort();
    return 0;
}

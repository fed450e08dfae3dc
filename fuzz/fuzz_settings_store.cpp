// Feeds arbitrary text to the settings file parser; whatever parses must write back to a text
// that parses to the same tree: the same keys, each with the same path and the same values in
// the same order.

#include "platform/uSettingsStore.h"

#include <cstdint>
#include <cstdlib>

namespace
{

bool SameTree(const TStoreTree& a, const TStoreTree& b)
{
    if (a.Keys.keys() != b.Keys.keys())
        return false;
    for (auto it = a.Keys.cbegin(); it != a.Keys.cend(); ++it) {
        const TStoreKey& other = b.Keys[it.key()];
        if (it->Path != other.Path || it->Values != other.Values)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TStoreTree tree;
    QString error;
    if (!ParseStoreText(text, tree, &error))
        return 0;
    TStoreTree again;
    if (!ParseStoreText(StoreFileText(tree), again, &error))
        abort();
    if (!SameTree(again, tree))
        abort();
    return 0;
}

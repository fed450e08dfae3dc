// THexDocument: search.

#include "hex/uHexDocument.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr qint64 cFindBlock = qint64(1) << 20;
constexpr qint64 cFirstFindBlock = 4096;

void Fold(char* bytes, qint64 count, const unsigned char* fold)
{
    for (qint64 i = 0; i < count; ++i)
        bytes[i] = char(fold[static_cast<unsigned char>(bytes[i])]);
}

} // namespace

qint64 THexDocument::Find(const QString& text, bool translate, bool ignoreCase, qint64 last,
                          qint64 first) const
{
    const QByteArray pattern = HexSearchBytes(m_translation, text, translate);
    if (!ignoreCase)
        return FindFolded(pattern, nullptr, last, first);
    // Without translate the text's ANSI bytes are compared with the document's bytes as they
    // are, so both fold by the ANSI rules.
    const auto fold = HexFoldTable(translate ? m_translation : TTranslationType::ttAnsi);
    return FindFolded(pattern, fold.data(), last, first);
}

qint64 THexDocument::FindBytes(const QByteArray& bytes, bool ignoreCase, qint64 last,
                               qint64 first) const
{
    if (!ignoreCase)
        return FindFolded(bytes, nullptr, last, first);
    const auto fold = HexFoldTable(m_translation);
    return FindFolded(bytes, fold.data(), last, first);
}

// The leftmost occurrence that lies wholly in first..last. The document is read in blocks that
// overlap by the pattern's length less one, so a match across two blocks is found in the second.
qint64 THexDocument::FindFolded(QByteArray pattern, const unsigned char* fold, qint64 last,
                                qint64 first) const
{
    const qint64 count = pattern.size();
    last = std::min(last, DataSize() - 1);
    first = std::max<qint64>(first, 0);
    if (count == 0 || last + 1 < first + count)
        return -1;
    if (fold)
        Fold(pattern.data(), count, fold);
    // Blocks start small and double: a run of replacements finds its next match close by, and
    // must not read (and fold) a megabyte for each one.
    const qint64 largest = std::max(cFindBlock, 4 * count);
    qint64 blockSize = std::max(cFirstFindBlock, 4 * count);
    QByteArray block;
    for (qint64 position = first;; blockSize = std::min(2 * blockSize, largest)) {
        const qint64 want = std::min(blockSize, last + 1 - position);
        if (block.size() < want)
            block.resize(want);
        const qint64 got = m_storage->Read(block.data(), position, want);
        if (got < count)
            return -1;
        if (fold)
            Fold(block.data(), got, fold);
        const void* hit =
            ::memmem(block.constData(), size_t(got), pattern.constData(), size_t(count));
        if (hit)
            return position + (static_cast<const char*>(hit) - block.constData());
        if (got < want || position + got >= last + 1)
            return -1;
        position += got - (count - 1);
    }
}

/*
 * Maps charset indices from 11 up onto a fixed table of More charsets, each with a caption, a
 * converter name, a multi-byte flag and a family. It also answers whether the system has a
 * converter for each of them. MoreCharset turns an index into a table entry. IsCharsetAvailable
 * probes a converter once, caches the answer in g_available under a mutex, and serves later calls
 * from the cache. AvailableMoreCharsets walks the whole range through IsCharsetAvailable.
 */
#include "documents/uCharsetIndex.h"

#include <QList>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <iterator>

namespace
{

// In the order of MoreCharsetFamilyCaption's captions.
enum TFamily { fyWindows, fyIso, fyKoi, fyDos, fyMac, fyEastAsian };

// Index 11 + position. Append only: a position, once given, names its charset for good. The
// charsets the eleven already offer (KOI8-R, ISO-8859-2, -5 and -6, Mac Central European,
// Cyrillic and Greek) are not repeated, and every charset here keeps ASCII in bytes 00 to 7F.
constexpr TMoreCharset cMoreCharsets[] = {
    {"Windows-1250", "windows-1250", false, fyWindows},
    {"Windows-1251", "windows-1251", false, fyWindows},
    {"Windows-1252", "windows-1252", false, fyWindows},
    {"Windows-1253", "windows-1253", false, fyWindows},
    {"Windows-1254", "windows-1254", false, fyWindows},
    {"Windows-1255", "windows-1255", false, fyWindows},
    {"Windows-1256", "windows-1256", false, fyWindows},
    {"Windows-1257", "windows-1257", false, fyWindows},
    {"Windows-1258", "windows-1258", false, fyWindows},
    {"Windows-874", "windows-874", false, fyWindows},
    {"ISO-8859-1", "ISO-8859-1", false, fyIso},
    {"ISO-8859-3", "ISO-8859-3", false, fyIso},
    {"ISO-8859-4", "ISO-8859-4", false, fyIso},
    {"ISO-8859-7", "ISO-8859-7", false, fyIso},
    {"ISO-8859-8", "ISO-8859-8", false, fyIso},
    {"ISO-8859-9", "ISO-8859-9", false, fyIso},
    {"ISO-8859-10", "ISO-8859-10", false, fyIso},
    {"ISO-8859-11", "ISO-8859-11", false, fyIso},
    {"ISO-8859-13", "ISO-8859-13", false, fyIso},
    {"ISO-8859-14", "ISO-8859-14", false, fyIso},
    {"ISO-8859-15", "ISO-8859-15", false, fyIso},
    {"ISO-8859-16", "ISO-8859-16", false, fyIso},
    {"KOI8-U", "KOI8-U", false, fyKoi},
    {"IBM 437", "IBM437", false, fyDos},
    {"IBM 737", "IBM737", false, fyDos},
    {"IBM 775", "IBM775", false, fyDos},
    {"IBM 850", "IBM850", false, fyDos},
    {"IBM 852", "IBM852", false, fyDos},
    {"IBM 855", "IBM855", false, fyDos},
    {"IBM 857", "IBM857", false, fyDos},
    {"IBM 858", "IBM00858", false, fyDos},
    {"IBM 860", "IBM860", false, fyDos},
    {"IBM 861", "IBM861", false, fyDos},
    {"IBM 862", "IBM862", false, fyDos},
    {"IBM 863", "IBM863", false, fyDos},
    {"IBM 865", "IBM865", false, fyDos},
    {"IBM 866", "IBM866", false, fyDos},
    {"IBM 869", "IBM869", false, fyDos},
    {"Mac Roman", "macintosh", false, fyMac},
    {"Mac Turkish", "x-mac-turkish", false, fyMac},
    {"Shift_JIS", "Shift_JIS", true, fyEastAsian},
    {"EUC-JP", "EUC-JP", true, fyEastAsian},
    {"GBK", "GBK", true, fyEastAsian},
    {"GB18030", "GB18030", true, fyEastAsian},
    {"Big5", "Big5", true, fyEastAsian},
    {"Big5-HKSCS", "Big5-HKSCS", true, fyEastAsian},
    {"EUC-KR", "EUC-KR", true, fyEastAsian},
};
// Derived from the table, so appending an entry raises CharsetIndexEnd with no other change. With
// 47 entries the index ends at 58.
constexpr int cMoreCount = int(std::size(cMoreCharsets));

// Opening a converter is not free and menus ask often: each answer is kept.
enum TKnown : signed char { kUnknown, kYes, kNo };
// Held while a converter is probed, so two threads never probe the same charset at once.
QMutex g_availableMutex;
// Value-initialized, so every entry starts as kUnknown, the first enumerator.
std::array<TKnown, cMoreCount> g_available{}; // guarded by g_availableMutex

} // namespace

// Gives an empty string for any family outside the six captions.
QString MoreCharsetFamilyCaption(int family)
{
    static const char* const captions[] = {"Windows",   "ISO-8859", "KOI8",
                                           "IBM (DOS)", "Mac",      "East Asian"};
    if (family < 0 || family >= int(std::size(captions)))
        return {};
    return QString::fromLatin1(captions[family]);
}

int CharsetIndexEnd()
{
    return cCharsetMoreFirst + cMoreCount;
}

// Example: 11 gives Windows-1250 and 57 gives EUC-KR, while 10 and 58 give nullptr.
const TMoreCharset* MoreCharset(int charset)
{
    const int position = charset - cCharsetMoreFirst;
    return position >= 0 && position < cMoreCount ? &cMoreCharsets[position] : nullptr;
}

bool IsCharsetAvailable(int charset)
{
    // The eleven are built in and need no converter.
    if (charset >= 0 && charset < cCharsetMoreFirst)
        return true;
    const TMoreCharset* more = MoreCharset(charset);
    if (!more)
        return false;
    QMutexLocker lock(&g_availableMutex);
    TKnown& known = g_available[size_t(charset - cCharsetMoreFirst)];
    // A charset counts only when both directions exist. The answer is stored, so a later change in
    // the system's converters is not seen.
    if (known == kUnknown)
        known =
            QStringDecoder(more->Converter).isValid() && QStringEncoder(more->Converter).isValid()
                ? kYes
                : kNo;
    return known == kYes;
}

QList<int> AvailableMoreCharsets()
{
    QList<int> charsets;
    // Goes through IsCharsetAvailable for each index, so the first call probes every converter.
    for (int charset = cCharsetMoreFirst; charset < CharsetIndexEnd(); ++charset)
        if (IsCharsetAvailable(charset))
            charsets.append(charset);
    return charsets;
}

/*
 * Builds and caches byte tables that map each byte of an 8-bit charset to one distinct Unicode
 * character, and uses them for code page conversion and byte recoding. BuildNamed asks the system
 * converter what each byte from 80 up decodes to and gathers candidate characters for each byte.
 * AssignInjective then gives each byte one candidate that no other byte holds, so TByteCharset can
 * invert the table. Charsets 2 to 8 start from a counterpart code page's table through their
 * recoding tables. All tables live in two maps under one recursive mutex, which must be recursive
 * because building a table charset calls CodePageCharset, and that locks it again.
 */
#include "documents/uCharsetCodec.h"

#include "base/uProgramText.h"
#include "documents/uCharset.h"
#include "documents/uCharsetMultiByte.h"
#include "documents/uCharsetTables.h"

#include <QLocale>
#include <QRecursiveMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Precomputes the UTF-8 form of every byte's character and the reverse lookup. m_byteOf starts at
// -1 for all 65536 BMP characters, so Byte finds no byte for any character the table lacks.
TByteCharset::TByteCharset(const std::array<char16_t, 256>& chars)
    : m_chars(chars)
    , m_byteOf(0x10000, -1)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t c = chars[size_t(b)];
        auto& utf8 = m_utf8[size_t(b)];
        if (c < 0x80) {
            // The fourth slot holds the length that UTF8Length returns: one byte for ASCII.
            utf8 = {static_cast<unsigned char>(c), 0, 0, 1};
        } else if (c < 0x800) {
            // Example: U+00E9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9, length 2.
            utf8 = {static_cast<unsigned char>(0xC0 | c >> 6),
                    static_cast<unsigned char>(0x80 | (c & 0x3F)), 0, 2};
        } else {
            // A char16_t is at most U+FFFF, so three bytes always suffice.
            utf8 = {static_cast<unsigned char>(0xE0 | c >> 12),
                    static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<unsigned char>(0x80 | (c & 0x3F)), 3};
        }
        // Each character may stand for only one byte. A second byte with the same character would
        // overwrite the first in m_byteOf and break the inverse.
        Q_ASSERT(m_byteOf[c] < 0);
        m_byteOf[c] = qint16(b);
    }
}

// The environment variable wins only when it parses as a positive integer. Otherwise the OEM page
// follows from the working code page.
int OemCodePage()
{
    bool ok = false;
    const int forced = qEnvironmentVariable("TESSARY_OEMCODEPAGE").toInt(&ok);
    if (ok && forced > 0)
        return forced;
    switch (const int ansi = WorkingCodePage()) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 720;
    case 1257:
        return 775;
    // 1252 goes with two OEM pages, so the default locale decides: only English in the United
    // States gets 437.
    case 1252: {
        const QLocale locale;
        const bool us =
            locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates;
        return us ? 437 : 850;
    }
    default:
        return ansi; // 874, 932, 936, 949, 950 and 1258 serve as their own OEM page.
    }
}

namespace
{

// The character the system's converter gives one byte; nullopt when the byte is undefined.
// *leadByte is set when the byte starts a longer sequence (a multi-byte code page).
std::optional<char16_t> ConverterChar(const QByteArray& name, unsigned char byte, bool* leadByte)
{
    // A fresh decoder per call carries no state from earlier bytes. An empty first result means
    // the converter is still waiting for more bytes, which marks a lead byte.
    QStringDecoder decoder(name.constData());
    const char c = char(byte);
    QString s = decoder.decode(QByteArrayView(&c, 1));
    if (s.isEmpty() && leadByte)
        *leadByte = true;
    s += decoder.decode(QByteArrayView());
    // Anything but exactly one UTF-16 unit counts as undefined. So do U+FFFD and U+001A, which
    // converters give for bytes they cannot map, and lone surrogates.
    if (s.size() != 1)
        return std::nullopt;
    const char16_t u = s.at(0).unicode();
    if (u == 0xFFFD || u == 0x1A || QChar::isSurrogate(u))
        return std::nullopt;
    return u;
}

// Gives each byte from 80 up the first of its candidates that no byte before it (in `order`)
// has taken; a byte whose candidates are all taken gets the first free private-use character
// from U+F800 up.
std::array<char16_t, 256> AssignInjective(const std::vector<int>& order,
                                          const std::vector<std::vector<char16_t>>& candidates)
{
    // Bytes 00 to 7F are fixed to ASCII and marked taken first, so no byte from 80 up can take an
    // ASCII character.
    std::array<char16_t, 256> chars{};
    std::vector<bool> taken(0x10000, false);
    for (int b = 0; b < 0x80; ++b) {
        chars[size_t(b)] = char16_t(b);
        taken[size_t(b)] = true;
    }
    char16_t spare = 0xF800;
    // Order decides contests: an earlier byte wins a shared candidate, and the later one falls
    // through to its next candidate.
    for (const int b : order) {
        bool done = false;
        for (const char16_t c : candidates[size_t(b)]) {
            if (!taken[c]) {
                chars[size_t(b)] = c;
                taken[c] = true;
                done = true;
                break;
            }
        }
        // spare only moves forward, so each character from U+F800 up is handed out to at most one
        // byte.
        while (!done && spare < 0xF900) {
            if (!taken[spare]) {
                chars[size_t(b)] = spare;
                taken[spare] = true;
                done = true;
            }
            ++spare;
        }
    }
    return chars;
}

// Returns nullptr when the system has no such converter, and for a multi-byte code page, which
// shows itself when any byte from 80 up is a lead byte.
std::unique_ptr<TByteCharset> BuildNamed(const QByteArray& name)
{
    if (!QStringDecoder(name.constData()).isValid())
        return nullptr;
    std::vector<int> order;
    std::vector<std::vector<char16_t>> candidates(256);
    for (int b = 0x80; b < 0x100; ++b) {
        bool leadByte = false;
        const auto c = ConverterChar(name, static_cast<unsigned char>(b), &leadByte);
        if (leadByte)
            return nullptr;
        auto& list = candidates[size_t(b)];
        // Candidates come in order of preference: the converter's own character, then the C1
        // control of the same number for bytes 80 to 9F, then U+F700 + byte. Example: in 1252,
        // byte 81 is undefined and gets U+0081, while byte 80 gets the converter's U+20AC.
        if (c && *c >= 0x80)
            list.push_back(*c);
        if (b < 0xA0)
            list.push_back(char16_t(b));
        list.push_back(char16_t(0xF700 + b));
        order.push_back(b);
    }
    return std::make_unique<TByteCharset>(AssignInjective(order, candidates));
}

std::unique_ptr<TByteCharset> BuildCodePage(int codePage)
{
    return BuildNamed(CodePageName(codePage).toLatin1());
}

// Multi-byte More charsets get nullptr here; MultiByteCharsetTable builds their tables instead.
std::unique_ptr<TByteCharset> BuildMore(int charset)
{
    const TMoreCharset* more = MoreCharset(charset);
    return more && !more->MultiByte && IsCharsetAvailable(charset) ? BuildNamed(more->Converter)
                                                                   : nullptr;
}

// Indexed by charset minus 2, so only charsets 2 to 8 may be passed, as CharsetTable ensures.
QByteArray RealCharsetName(int charset)
{
    static const char* const names[] = {
        "KOI8-R",         "ISO-8859-2", "ISO-8859-5", "ISO-8859-6", "x-mac-centraleurroman",
        "x-mac-cyrillic", "x-mac-greek"};
    return names[charset - 2];
}

std::unique_ptr<TByteCharset> BuildTableCharset(int charset)
{
    // Without the counterpart code page's table there is nothing to map through, so the charset
    // gets no table.
    const TByteCharset* counterpart = CodePageCharset(RecodeTableCodePage(charset));
    if (!counterpart)
        return nullptr;
    const QByteArray realName = RealCharsetName(charset);
    std::vector<int> agreeing, others;
    std::vector<std::vector<char16_t>> candidates(256);
    for (int b = 0x80; b < 0x100; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        const unsigned char target = RecodeTableToWorking(charset, byte);
        auto& list = candidates[size_t(b)];
        // First candidate: the counterpart's character for the byte that the recoding table sends
        // this byte to. Then the real charset's own character, then U+F700 + byte.
        list.push_back(counterpart->Char(target));
        if (const auto real = ConverterChar(realName, byte, nullptr); real && *real >= 0x80)
            list.push_back(*real);
        list.push_back(char16_t(0xF700 + b));
        (RecodeTableFromWorking(charset, target) == byte ? agreeing : others).push_back(b);
    }
    // Bytes whose round trip through both recoding tables leads back to themselves go first. Where
    // two bytes share a target, the one the reverse table returns to keeps the counterpart's
    // character.
    agreeing.insert(agreeing.end(), others.begin(), others.end());
    return std::make_unique<TByteCharset>(AssignInjective(agreeing, candidates));
}

QRecursiveMutex g_cacheMutex;
// Guarded by g_cacheMutex. Keys: code page numbers, and -charset for the table charsets and
// the More charsets.
std::map<int, std::unique_ptr<TByteCharset>> g_cache;
// Guarded by g_cacheMutex. Keys: charset indices.
std::map<int, std::unique_ptr<TMultiByteCharset>> g_multiByteCache;

// The first call for a key builds and stores the result even when it is nullptr, so a failed build
// is never retried. The lock is held during the build, so concurrent callers wait for that one
// build.
const TByteCharset* Cached(int key, std::unique_ptr<TByteCharset> (*build)(int), int argument)
{
    QMutexLocker lock(&g_cacheMutex);
    auto it = g_cache.find(key);
    if (it == g_cache.end())
        it = g_cache.emplace(key, build(argument)).first;
    return it->second.get();
}

} // namespace

const TByteCharset* CodePageCharset(int codePage)
{
    return Cached(codePage, BuildCodePage, codePage);
}

// Negative keys keep charset tables apart from code page numbers in the shared cache: charset 2 is
// stored under -2, code page 1251 under 1251.
const TByteCharset* CharsetTable(int charset)
{
    switch (charset) {
    case cCharsetWindows:
    case cCharsetUTF16:
        return CodePageCharset(WorkingCodePage());
    case cCharsetDos:
        return CodePageCharset(OemCodePage());
    default:
        if (charset >= 2 && charset <= 8)
            return Cached(-charset, BuildTableCharset, charset);
        if (MoreCharset(charset))
            return Cached(-charset, BuildMore, charset);
        return nullptr;
    }
}

// The availability check runs before the lock, so unavailable charsets never enter the cache. A
// failed Build is stored as nullptr and is not retried.
const TMultiByteCharset* MultiByteCharsetTable(int charset)
{
    const TMoreCharset* more = MoreCharset(charset);
    if (!more || !more->MultiByte || !IsCharsetAvailable(charset))
        return nullptr;
    QMutexLocker lock(&g_cacheMutex);
    auto it = g_multiByteCache.find(charset);
    if (it == g_multiByteCache.end())
        it = g_multiByteCache.emplace(charset, TMultiByteCharset::Build(more->Converter)).first;
    return it->second.get();
}

// An out-of-range index fails the availability check. Charsets 0 to 10 then pass without building
// anything.
bool IsCharsetReadable(int charset)
{
    if (!IsCharsetAvailable(charset))
        return false;
    if (!MoreCharset(charset))
        return true;
    return CharsetTable(charset) || MultiByteCharsetTable(charset);
}

namespace
{

// A single-byte code page goes byte by byte through its table, so every byte gives exactly one
// character. Other pages use the converter, or Latin-1 when no converter exists.
QString ToUnicode(QByteArrayView bytes, int codePage)
{
    if (const TByteCharset* table = CodePageCharset(codePage)) {
        QString s(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            s[i] = QChar(table->Char(static_cast<unsigned char>(bytes[i])));
        return s;
    }
    QStringDecoder decoder(CodePageName(codePage).toLatin1().constData());
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

// Works on UTF-16 units, so the output has one byte per unit. A character missing from the table
// becomes '?', and so does each half of a surrogate pair, since tables hold no surrogates.
QByteArray FromUnicode(const QString& text, int codePage)
{
    if (const TByteCharset* table = CodePageCharset(codePage)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int b = table->Byte(text.at(i).unicode());
            out[i] = b < 0 ? '?' : char(b);
        }
        return out;
    }
    QStringEncoder encoder(CodePageName(codePage).toLatin1().constData());
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
}

} // namespace

// The steps run in order on one buffer. To UTF-8 first re-encodes working code page bytes as
// UTF-8. From UTF-8 then turns valid UTF-8 back into working code page bytes.
QByteArray Recode(QByteArrayView text, int from, int to)
{
    const int working = WorkingCodePage();
    QByteArray bytes = text.toByteArray();
    if (to == cCharsetUTF8 && !bytes.isEmpty())
        bytes = ToUnicode(bytes, working).toUtf8();
    if (from == cCharsetUTF8 && !bytes.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        // Invalid UTF-8 leaves the bytes as they are.
        if (!utf8.hasError() && !decoded.isEmpty())
            bytes = FromUnicode(decoded, working);
    }
    if (from == cCharsetWindows && to == cCharsetDos)
        return FromUnicode(ToUnicode(bytes, working), OemCodePage());
    if (from == cCharsetDos && to == cCharsetWindows)
        return FromUnicode(ToUnicode(bytes, OemCodePage()), working);
    // Every pair not returned above, the UTF-8 ones included, maps each byte through the recoding
    // table of from into the working code page and through the table of to out of it.
    for (char& c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        c = char(RecodeTableFromWorking(to, RecodeTableToWorking(from, b)));
    }
    return bytes;
}

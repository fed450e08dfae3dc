#include "documents/uCharset.h"

#include "base/uProgramText.h"

#include <QFile>
#include <QIODevice>
#include <bitset>
#include <cstring>

QString CharsetCaption(int charset)
{
    static const char* const captions[cCharsetCount] = {"Windows",
                                                        "DOS",
                                                        "KOI8-R",
                                                        "ISO-8859-2 (Latin 2)",
                                                        "ISO-8859-5 (Unix Cyr)",
                                                        "ISO-8859-6",
                                                        "Mac Central European",
                                                        "Mac Cyrillic",
                                                        "Mac Greek",
                                                        "UTF-8",
                                                        "UTF-16"};
    if (const TMoreCharset* more = MoreCharset(charset))
        return QString::fromLatin1(more->Caption);
    if (charset < 0 || charset >= cCharsetCount)
        return {};
    return QString::fromLatin1(captions[charset]);
}

int CharsetOfEncoding(TTextEncoding encoding)
{
    switch (encoding) {
    case teUTF8:
        return cCharsetUTF8;
    case teUTF16LE:
    case teUTF16BE:
        return cCharsetUTF16;
    case teAnsi:
        break;
    }
    return cCharsetWindows;
}

QString LineBreakStyleCaption(TLineBreakStyle style)
{
    switch (style) {
    case lbDos:
        return QStringLiteral("DOS");
    case lbUnix:
        return QStringLiteral("Unix");
    case lbMac:
        return QStringLiteral("Mac");
    }
    return {};
}

QByteArrayView LineBreakBytes(TLineBreakStyle style)
{
    switch (style) {
    case lbDos:
        return "\r\n";
    case lbMac:
        return "\r";
    case lbUnix:
        break;
    }
    return "\n";
}

int UTF8SequenceLength(const unsigned char* p, qsizetype available)
{
    if (available <= 0)
        return -1;
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= available)
            return -1;
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (p[i] < low || p[i] > high)
            return 0;
    }
    return length;
}

namespace
{

const unsigned char* Bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}

// Four well-formed multi-byte sequences with at least one byte after them, and nothing malformed
// before. A sequence cut short by the end of the window counts as malformed.
bool HasUTF8Sequences(QByteArrayView window)
{
    const unsigned char* p = Bytes(window);
    const qsizetype n = window.size();
    int sequences = 0;
    for (qsizetype i = 0; i < n;) {
        const int length = UTF8SequenceLength(p + i, n - i);
        if (length <= 0)
            return false;
        i += length;
        if (length > 1 && ++sequences >= 4 && i < n)
            return true;
    }
    return false;
}

// Well-formed UTF-8 throughout, except that the last sequence may be cut short.
bool IsUTF8Prefix(QByteArrayView bytes)
{
    const unsigned char* p = Bytes(bytes);
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = UTF8SequenceLength(p + i, bytes.size() - i);
        if (length == 0)
            return false;
        if (length < 0)
            return true;
        i += length;
    }
    return true;
}

bool IsUTF8(QByteArrayView bytes)
{
    const unsigned char* p = Bytes(bytes);
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = UTF8SequenceLength(p + i, bytes.size() - i);
        if (length <= 0)
            return false;
        i += length;
    }
    return true;
}

QByteArray ReadHead(const QString& fileName, qsizetype count, qint64* fileSize, bool* ok)
{
    QFile file(fileName);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    if (fileSize)
        *fileSize = file.size();
    QByteArray head = file.read(count);
    *ok = file.error() == QFileDevice::NoError;
    return head;
}

} // namespace

TTextEncoding DetectEncoding(QByteArrayView bytes)
{
    const QByteArrayView window = bytes.first(qMin(bytes.size(), cDetectWindow));
    if (window.size() > 2 && window.startsWith(cUTF8Bom))
        return teUTF8;
    if (HasUTF8Sequences(window))
        return teUTF8;
    if (bytes.size() <= 1)
        return teAnsi;
    if (bytes.startsWith(cUTF16LEBom))
        return teUTF16LE;
    if (bytes.startsWith(cUTF16BEBom))
        return teUTF16BE;
    return teAnsi;
}

TTextEncoding DetectEncoding(QIODevice& device)
{
    // peek() leaves the position where it was; all rules look at the first 8192 bytes only.
    return DetectEncoding(device.peek(cDetectWindow));
}

// The UTF-16 test, our own statistical test of the first 1024 bytes:
// - a byte order mark (FF FE or FE FF) answers yes in its order;
// - a file of an odd number of bytes is not UTF-16;
// - well-formed UTF-8 without a zero byte (plain ASCII included) is not UTF-16;
// - an order is implausible when its units hold a NUL, U+FFFE, U+FFFF, a C0 control other than
//   TAB, LF, FF and CR, a private-use character or an unpaired surrogate (a high surrogate that
//   the 1024-byte cut ends is allowed). 8-bit text read as UTF-16 runs into these quickly: its
//   bytes from D8 up make surrogates and private-use units;
// - strong evidence for a plausible order: at least half of its units have a zero high byte
//   (Latin text), or it has CR or LF units and an eighth of its units have a zero high byte
//   (short lines of Cyrillic, Greek, ...). Files without zero bytes never show it;
// - weak evidence, for text in one CJK script without any ASCII: 32 units or more, four fifths
//   of them CJK, kana, Hangul or full-width forms, and at most two thirds as many distinct high
//   bytes as low bytes (the high byte names the block, the low byte varies; 8-bit text read as
//   units varies alike in both halves);
// - when both orders qualify, the one with more zero high bytes wins; a tie answers no.
TUTF16Guess GuessUTF16(QByteArrayView head, qint64 fileSize)
{
    head = head.first(qMin(head.size(), cUTF16TestBytes));
    if (head.startsWith(cUTF16LEBom))
        return {TUTF16Order::LittleEndian, true, true};
    if (head.startsWith(cUTF16BEBom))
        return {TUTF16Order::BigEndian, true, true};
    if (fileSize % 2 != 0 || head.size() < 4)
        return {};
    if (!head.contains('\0') && IsUTF8Prefix(head))
        return {};

    struct TStats {
        bool plausible = true;
        qsizetype units = 0;
        qsizetype zeroHigh = 0;
        qsizetype cjk = 0;
        bool lineBreaks = false;
        std::bitset<256> highs, lows;
    };
    const bool truncated = fileSize > head.size();
    const unsigned char* p = Bytes(head);
    const qsizetype units = head.size() / 2;
    auto examine = [&](bool bigEndian) {
        TStats stats;
        stats.units = units;
        auto unitAt = [&](qsizetype i) {
            const unsigned char a = p[2 * i];
            const unsigned char b = p[2 * i + 1];
            return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
        };
        for (qsizetype i = 0; i < units && stats.plausible; ++i) {
            const char16_t u = unitAt(i);
            const bool control = u < 0x20 && u != 9 && u != 10 && u != 12 && u != 13;
            if (u == 0 || u == 0xFFFE || u == 0xFFFF || control || (u >= 0xE000 && u <= 0xF8FF)) {
                stats.plausible = false;
            } else if (u >= 0xD800 && u <= 0xDBFF) {
                if (i + 1 < units) {
                    const char16_t next = unitAt(i + 1);
                    stats.plausible = next >= 0xDC00 && next <= 0xDFFF;
                    ++i;
                } else {
                    stats.plausible = truncated;
                }
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                stats.plausible = false;
            }
            if (u >> 8 == 0)
                ++stats.zeroHigh;
            if (u == 10 || u == 13)
                stats.lineBreaks = true;
            if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) ||
                (u >= 0xFF00 && u <= 0xFFEF))
                ++stats.cjk;
            stats.highs.set(u >> 8);
            stats.lows.set(u & 0xFF);
        }
        return stats;
    };
    auto strong = [](const TStats& s) {
        return s.plausible &&
               (s.zeroHigh * 2 >= s.units || (s.lineBreaks && s.zeroHigh * 8 >= s.units));
    };
    auto weak = [](const TStats& s) {
        return s.plausible && s.units >= 32 && s.cjk * 5 >= s.units * 4 &&
               s.highs.count() * 3 <= s.lows.count() * 2;
    };
    const TStats little = examine(false);
    const TStats big = examine(true);
    for (const bool strongOnly : {true, false}) {
        const bool littleOk = strongOnly ? strong(little) : weak(little);
        const bool bigOk = strongOnly ? strong(big) : weak(big);
        if (littleOk && (!bigOk || little.zeroHigh > big.zeroHigh))
            return {TUTF16Order::LittleEndian, false, strongOnly};
        if (bigOk && (!littleOk || big.zeroHigh > little.zeroHigh))
            return {TUTF16Order::BigEndian, false, strongOnly};
        if (littleOk || bigOk)
            return {};
    }
    return {};
}

bool IsUTF16Text(QByteArrayView head, qint64 fileSize)
{
    return GuessUTF16(head, fileSize).order != TUTF16Order::None;
}

bool IsUTF16TextFile(const QString& fileName, TUTF16Order* order)
{
    bool ok = false;
    qint64 size = 0;
    const QByteArray head = ReadHead(fileName, cUTF16TestBytes, &size, &ok);
    const TUTF16Order found = ok ? GuessUTF16(head, size).order : TUTF16Order::None;
    if (order)
        *order = found;
    return found != TUTF16Order::None;
}

bool StartsWithUTF8BOM(QByteArrayView bytes)
{
    return bytes.size() > 2 && bytes.startsWith(cUTF8Bom);
}

bool FileStartsWithUTF8BOM(const QString& fileName)
{
    bool ok = false;
    const QByteArray head = ReadHead(fileName, 3, nullptr, &ok);
    return ok && StartsWithUTF8BOM(head);
}

bool IsBinary(QByteArrayView head)
{
    head = head.first(qMin(head.size(), cBinaryTestBytes));
    int count = 0;
    if (head.size() < cBinaryTestBytes) {
        for (const char c : head)
            if (c >= 0x01 && c <= 0x07)
                ++count;
        return count > 2;
    }
    for (const char c : head)
        if ((c >= 0x00 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F))
            ++count;
    return count > 10;
}

bool IsBinaryFile(const QString& fileName)
{
    bool ok = false;
    const QByteArray head = ReadHead(fileName, cBinaryTestBytes, nullptr, &ok);
    return ok && IsBinary(head);
}

bool ValidUtf8OpensAsUtf8()
{
    return LocaleIsUTF8() && !WorkingCodePageForced();
}

TDetectedEncoding DetectFileEncoding(QByteArrayView head, qint64 fileSize, bool validUtf8)
{
    switch (DetectEncoding(head)) {
    case teUTF8:
        return {teUTF8, head.startsWith(cUTF8Bom)};
    case teUTF16LE:
        return {teUTF16LE, true};
    case teUTF16BE:
        return {teUTF16BE, true};
    case teAnsi:
        break;
    }
    const TUTF16Guess guess = GuessUTF16(head, fileSize);
    if (guess.strong && !guess.bom) {
        if (guess.order == TUTF16Order::LittleEndian)
            return {teUTF16LE, false};
        if (guess.order == TUTF16Order::BigEndian)
            return {teUTF16BE, false};
    }
    const QByteArrayView window = head.first(qMin(head.size(), cDetectWindow));
    const bool wholeFile = fileSize <= window.size();
    if (validUtf8 && (wholeFile ? IsUTF8(window) : IsUTF8Prefix(window)))
        return {teUTF8, false};
    return {teAnsi, false};
}

void TLineBreakScanner::Feed(QByteArrayView text)
{
    if (text.isEmpty())
        return;
    if (!m_sawCR)
        m_sawCR = std::memchr(text.data(), '\r', size_t(text.size())) != nullptr;
    if (!m_sawLF)
        m_sawLF = std::memchr(text.data(), '\n', size_t(text.size())) != nullptr;
}

TLineBreakStyle TLineBreakScanner::Style() const
{
    if (m_sawCR && !m_sawLF)
        return lbMac;
    if (m_sawLF && !m_sawCR)
        return lbUnix;
    return m_sawCR ? lbDos : lbUnix;
}

TLineBreakStyle DetectLineBreakStyle(QByteArrayView text)
{
    TLineBreakScanner scanner;
    scanner.Feed(text);
    return scanner.Style();
}

QByteArray ConvertLineBreaks(QByteArrayView text, int kind)
{
    if (kind == 3) {
        QByteArray out = text.toByteArray();
        out.replace("\r\n", "\r");
        return out;
    }
    if (kind != 1 && kind != 2)
        return text.toByteArray();
    const QByteArrayView lineBreak = kind == 1 ? QByteArrayView("\r\n") : QByteArrayView("\n");
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            qsizetype end = i + 1;
            while (end < n && text[end] != '\r' && text[end] != '\n')
                ++end;
            out.append(text.sliced(i, end - i));
            i = end;
            continue;
        }
        const char pair = c == '\r' ? '\n' : '\r';
        i += (i + 1 < n && text[i + 1] == pair) ? 2 : 1;
        out.append(lineBreak);
    }
    return out;
}

QByteArray ConvertLineBreaksTo(QByteArrayView text, TLineBreakStyle style)
{
    const QByteArrayView lineBreak = LineBreakBytes(style);
    QByteArray out;
    out.reserve(text.size() + (style == lbDos ? text.size() / 16 : 0));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype end = i;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        out.append(text.sliced(i, end - i));
        if (end == n)
            break;
        out.append(lineBreak);
        i = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

bool HasLineBreaksOtherThan(QByteArrayView text, TLineBreakStyle style)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        const bool crlf = c == '\r' && i + 1 < n && text[i + 1] == '\n';
        const TLineBreakStyle found = crlf ? lbDos : c == '\r' ? lbMac : lbUnix;
        if (found != style)
            return true;
        i += crlf ? 1 : 0;
    }
    return false;
}

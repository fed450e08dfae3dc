/*
 * Builds lookup tables for a multi-byte charset by asking stateless system converters about every
 * single byte and every two-byte sequence that starts with a lead byte. Only characters that
 * encode back to the same bytes are kept. Decode reads from these tables and hands three- and
 * four-byte sequences to DecodeLong, which asks the converter and caches the answer. Encode uses
 * m_bytes and the private characters, with EncodeLong for the rest. Bytes that are no character
 * alone get private-use characters, so every byte can be read and written back. The caches filled
 * after Build are guarded by m_longMutex.
 */
#include "documents/uCharsetMultiByte.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <unordered_set>

namespace
{

// Both lie above the Unicode range, so neither can clash with a real character.
constexpr char32_t cNone = 0xFFFFFFFF;
constexpr char32_t cLonger = 0xFFFFFFFE;

// What a stateless converter makes of a whole sequence: one character that it writes back as
// the same bytes, cLonger when the bytes are only the start of a sequence, else cNone. The
// converters answer a broken sequence with U+001A or U+FFFD, and a cut-off one with nothing.
char32_t ReadSequence(QStringDecoder& decoder, QStringEncoder& encoder, QByteArrayView bytes)
{
    const QString text = decoder.decode(bytes);
    if (text.isEmpty())
        return cLonger;
    char32_t c = cNone;
    // One BMP unit or one surrogate pair makes one character; anything longer is not a single
    // character.
    if (text.size() == 1 && !text.at(0).isSurrogate())
        c = text.at(0).unicode();
    else if (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        c = QChar::surrogateToUcs4(text.at(0), text.at(1));
    if (c == cNone || c == 0x1A || c == 0xFFFD)
        return cNone;
    // The encode check drops a sequence that decodes to a character the encoder writes as other
    // bytes.
    return QByteArray(encoder.encode(text)) == bytes ? c : cNone;
}

// Example: length 3 with bytes 81 30 81 gives 0x03813081. With four bytes the length is shifted
// out of 32 bits, so 81 30 81 30 gives 0x81308130.
quint32 Key(const unsigned char* p, int length)
{
    quint32 key = quint32(length);
    for (int i = 0; i < length; ++i)
        key = key << 8 | p[i];
    return key;
}

} // namespace

TMultiByteCharset::TMultiByteCharset(const char* converterName)
    : m_name(converterName)
    , m_pair(0x10000, cNone)
{
    // m_pair has one slot per lead and trail byte, 65536 in all, and starts all cNone like
    // m_single.
    m_single.fill(cNone);
}

std::unique_ptr<TMultiByteCharset> TMultiByteCharset::Build(const char* converterName)
{
    QStringDecoder decoder(converterName, QStringConverter::Flag::Stateless);
    QStringEncoder encoder(converterName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        return nullptr;
    std::unique_ptr<TMultiByteCharset> charset(new TMultiByteCharset(converterName));
    TMultiByteCharset& cs = *charset;
    std::unordered_set<char32_t> produced;
    // Bytes below 80 must be complete characters; a charset that uses one as a lead byte is
    // refused.
    for (int b = 0; b < 0x100; ++b) {
        const char byte = char(b);
        const char32_t c = ReadSequence(decoder, encoder, QByteArrayView(&byte, 1));
        if (b < 0x80) {
            // ASCII stays ASCII, also where a converter swaps control codes (1A, 1C, 7F).
            if (c == cLonger)
                return nullptr;
            cs.m_single[size_t(b)] = char32_t(b);
        } else if (c == cLonger) {
            cs.m_lead[size_t(b)] = true;
        } else if (c != cNone) {
            cs.m_single[size_t(b)] = c;
            cs.m_bytes[c] = {1, {static_cast<unsigned char>(b)}};
            produced.insert(c);
        }
    }
    // Each lead byte is tried with all 256 trail bytes. A pair that is itself a prefix stays
    // cLonger in m_pair, telling Decode to try three and four bytes.
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (!cs.m_lead[size_t(lead)])
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const char32_t c = ReadSequence(decoder, encoder, QByteArrayView(pair, 2));
            cs.m_pair[size_t(lead << 8 | trail)] = c;
            if (c == cNone || c == cLonger)
                continue;
            cs.m_bytes[c] = {2,
                             {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)}};
            produced.insert(c);
        }
    }
    // Private characters for the bytes that are no character alone: U+F700 + byte where the
    // charset gives no sequence that character, else the highest private-use one it never gives.
    char32_t spare = 0xF8FF;
    // Lead bytes get a private character as well; Decode gives it when a sequence they start is
    // broken. Build fails only when the private-use area down to U+E000 is all produced.
    for (int b = 0x80; b < 0x100; ++b) {
        if (cs.m_single[size_t(b)] != cNone)
            continue;
        char32_t c = 0xF700 + char32_t(b);
        if (produced.count(c)) {
            while (spare >= 0xE000 && produced.count(spare))
                --spare;
            if (spare < 0xE000)
                return nullptr;
            c = spare--;
        }
        produced.insert(c);
        cs.m_private[size_t(b)] = c;
        cs.m_privateBytes[c] = static_cast<unsigned char>(b);
    }
    return charset;
}

// Every answer is cached per Key, cNone and cLonger included. On a miss the converters are opened
// while the lock is held.
char32_t TMultiByteCharset::DecodeLong(const unsigned char* p, int length) const
{
    const quint32 key = Key(p, length);
    QMutexLocker lock(&m_longMutex);
    if (const auto it = m_longChars.find(key); it != m_longChars.end())
        return it->second;
    QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless);
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    const char32_t c =
        ReadSequence(decoder, encoder, QByteArrayView(reinterpret_cast<const char*>(p), length));
    m_longChars.emplace(key, c);
    return c;
}

// Returns the bytes used, 1 to 4, or 0 when more input is needed and last is false. A byte that
// starts no valid sequence reads as its private character with length 1, so the next byte is read
// afresh. Example: a lead byte at the end of the last block gives its private character and 1.
int TMultiByteCharset::Decode(const unsigned char* p, qsizetype available, bool last,
                              char32_t& c) const
{
    const unsigned char b = p[0];
    if (m_single[b] != cNone) {
        c = m_single[b];
        return 1;
    }
    c = m_private[b];
    if (!m_lead[b])
        return 1;
    if (available < 2)
        return last ? 1 : 0;
    const char32_t pair = m_pair[size_t(b << 8 | p[1])];
    if (pair != cLonger) {
        if (pair == cNone)
            return 1;
        c = pair;
        return 2;
    }
    // Four bytes are tried only when three bytes were still only a prefix.
    for (int length = 3; length <= 4; ++length) {
        if (available < length)
            return last ? 1 : 0;
        const char32_t found = DecodeLong(p, length);
        if (found == cNone)
            return 1;
        if (found != cLonger) {
            c = found;
            return length;
        }
    }
    return 1;
}

// Each result is cached per character. The lock is released around the round-trip check because
// Decode may take m_longMutex again through DecodeLong.
TMultiByteCharset::TBytes TMultiByteCharset::EncodeLong(char32_t c) const
{
    QMutexLocker lock(&m_longMutex);
    if (const auto it = m_longBytes.find(c); it != m_longBytes.end())
        return it->second;
    TBytes bytes;
    QString text;
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(char16_t(c)));
    }
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder.encode(text);
    lock.unlock();
    // Only what reads back as the same character: a substitute never passes.
    if (encoded.size() >= 3 && encoded.size() <= 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(encoded.constData());
        char32_t back = cNone;
        if (Decode(p, encoded.size(), true, back) == encoded.size() && back == c) {
            bytes.Length = static_cast<unsigned char>(encoded.size());
            std::copy(p, p + encoded.size(), bytes.Bytes.begin());
        }
    }
    lock.relock();
    m_longBytes.emplace(c, bytes);
    return bytes;
}

// d needs room for four bytes. ASCII goes straight through; then come the single and pair bytes,
// the private characters, and finally the converter.
int TMultiByteCharset::Encode(char32_t c, char* d) const
{
    if (c < 0x80) {
        *d = char(c);
        return 1;
    }
    TBytes bytes;
    if (const auto it = m_bytes.find(c); it != m_bytes.end())
        bytes = it->second;
    else if (const auto p = m_privateBytes.find(c); p != m_privateBytes.end())
        bytes = {1, {p->second}};
    else
        bytes = EncodeLong(c);
    for (int i = 0; i < bytes.Length; ++i)
        d[i] = char(bytes.Bytes[size_t(i)]);
    return bytes.Length;
}

// -1 for any character that is not one of the private characters Build gave to lone bytes.
int TMultiByteCharset::PrivateByte(char32_t c) const
{
    const auto it = m_privateBytes.find(c);
    return it == m_privateBytes.end() ? -1 : it->second;
}

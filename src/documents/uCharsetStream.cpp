/*
 * Converts between the editor's UTF-8 text and a file's bytes in a page's encoding and charset,
 * one block at a time, and records the offset of the first byte that cannot be read back, or of
 * the first character that cannot be written. TTextDecoder chooses one path when it is built:
 * bytes passed through, a byte table, a multi-byte charset, a system converter checked by
 * re-encoding, or UTF-16. Feed holds the first bytes until a byte order mark is settled, Decode
 * dispatches each block, and Finish flushes whatever is still waiting. TTextEncoder mirrors this:
 * Feed joins a UTF-8 sequence split between pieces, EncodeRun converts, Emit routes each
 * character, and FlushConverter checks the converter's round trip. Both expect any number of Feed
 * calls followed by one Finish, and the free functions at the end wrap that order.
 */
#include "documents/uCharsetStream.h"

#include "base/uProgramText.h"
#include "documents/uCharsetCodec.h"
#include "documents/uCharsetMultiByte.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Unsigned bytes, so tests such as p[i] < 0x80 also hold for bytes 80 to FF.
const unsigned char* Bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}

// Appends the UTF-8 form of a code point (not a surrogate) at d.
inline void PutUTF8(char*& d, char32_t c)
{
    // The caller keeps room for up to four bytes at d. Example: U+00E9 gives 0xC0 | 0xE9 >> 6 =
    // C3, then 0x80 | 0x29 = A9.
    if (c < 0x80) {
        *d++ = char(c);
    } else if (c < 0x800) {
        *d++ = char(0xC0 | c >> 6);
        *d++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *d++ = char(0xE0 | c >> 12);
        *d++ = char(0x80 | (c >> 6 & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    } else {
        *d++ = char(0xF0 | c >> 18);
        *d++ = char(0x80 | (c >> 12 & 0x3F));
        *d++ = char(0x80 | (c >> 6 & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    }
}

// length has already been checked by UTF8SequenceLength; only the payload bits are kept. Example:
// E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C = U+20AC.
char32_t DecodeUTF8(const unsigned char* p, int length)
{
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
               char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    }
}

// The code page behind an 8-bit charset without a byte table.
int ConverterCodePage(int charset)
{
    // Only the DOS charset uses the OEM code page; every other charset reaching here uses the
    // working code page.
    return charset == cCharsetDos ? OemCodePage() : WorkingCodePage();
}

// Bytes as Latin-1: the last resort when the system has no converter at all.
const TByteCharset* Latin1Table()
{
    // Built once, on the first call; each byte b maps to U+00b.
    static const TByteCharset table = [] {
        std::array<char16_t, 256> chars{};
        for (int b = 0; b < 256; ++b)
            chars[size_t(b)] = char16_t(b);
        return TByteCharset(chars);
    }();
    return &table;
}

} // namespace

// decoder reads the bytes and check encodes the decoded text again, so the bytes that come back
// can be compared with the bytes that went in; heldOffset is the file offset of held[0].
struct TTextDecoder::TConverter {
    QStringDecoder decoder;
    QStringEncoder check;
    QByteArray held; // bytes taken but not yet matched by the check
    qint64 heldOffset = 0;
};

// teUTF8 and teAnsi with the UTF-8 charset pass bytes through; the UTF-16 encodings set no table,
// charset or converter, so Decode falls through to DecodeUTF16. Only teAnsi starts at once,
// because only the other encodings can begin with a byte order mark.
TTextDecoder::TTextDecoder(TTextEncoding encoding, int charset)
    : m_encoding(encoding)
{
    if (encoding == teUTF8) {
        m_passThrough = true;
    } else if (encoding == teAnsi) {
        m_started = true;
        if (charset == cCharsetUTF8) {
            m_passThrough = true;
        } else if (MoreCharset(charset)) {
            m_table = CharsetTable(charset);
            m_multi = m_table ? nullptr : MultiByteCharsetTable(charset);
            if (!m_table && !m_multi) {
                // A charset this system cannot convert reads nothing faithfully.
                m_table = Latin1Table();
                // A loss at offset 0 marks the whole reading as lossy, and NoteLoss never replaces
                // it.
                m_lossOffset = 0;
            }
        } else if (!(m_table = CharsetTable(charset))) {
            // Charsets without a byte table go to a system converter named after their code page;
            // if either direction of it is invalid, the Latin-1 table is used instead, and no loss
            // is noted.
            const QByteArray name = CodePageName(ConverterCodePage(charset)).toLatin1();
            m_converter.reset(new TConverter{
                QStringDecoder(name.constData()), QStringEncoder(name.constData()), {}, 0});
            if (!m_converter->decoder.isValid() || !m_converter->check.isValid()) {
                m_converter.reset();
                m_table = Latin1Table();
            }
        }
    }
}

TTextDecoder::~TTextDecoder() = default;

// Only the first loss is kept; later calls leave the offset as it is.
void TTextDecoder::NoteLoss(qint64 offset)
{
    if (m_lossOffset < 0)
        m_lossOffset = offset;
}

void TTextDecoder::Feed(QByteArrayView block, QByteArray& out)
{
    // m_started is false only for teUTF8 and UTF-16, which may begin with a mark of 3 or 2 bytes.
    // Input shorter than that stays in m_head until Finish.
    if (!m_started) {
        // A byte order mark may be split between blocks: hold the first bytes until it is clear.
        const qsizetype need = m_encoding == teUTF8 ? 3 : 2;
        m_head.append(block);
        if (m_head.size() < need)
            return;
        const QByteArrayView bom = m_encoding == teUTF8      ? cUTF8Bom
                                   : m_encoding == teUTF16LE ? cUTF16LEBom
                                                             : cUTF16BEBom;
        m_hadBom = m_head.startsWith(bom);
        m_started = true;
        const QByteArray head = std::exchange(m_head, {});
        // Counting starts after the mark, so every offset noted later is a file offset.
        if (m_hadBom)
            m_offset = bom.size();
        Decode(QByteArrayView(head).sliced(m_hadBom ? bom.size() : 0), out);
        return;
    }
    Decode(block, out);
}

void TTextDecoder::Decode(QByteArrayView block, QByteArray& out)
{
    const qsizetype before = out.size();
    if (m_passThrough) {
        out.append(block);
        m_offset += block.size();
    } else if (m_table) {
        DecodeTable(block, out);
    } else if (m_multi) {
        DecodeMultiByte(block, out, false);
    } else if (m_converter) {
        DecodeConverter(block, out, false);
    } else {
        DecodeUTF16(block, out);
    }
    // The line-break detector sees only the UTF-8 this block appended.
    m_lineBreaks.Feed(QByteArrayView(out).sliced(before));
}

void TTextDecoder::Finish(QByteArray& out)
{
    // Fewer bytes than a byte order mark arrived: they are decoded as text, with no check for a
    // mark.
    if (!m_started) {
        m_started = true;
        const QByteArray head = std::exchange(m_head, {});
        Decode(head, out);
    }
    const qsizetype before = out.size();
    // The multi-byte and converter paths decide here, with last true, about the bytes they still
    // hold.
    if (m_multi) {
        DecodeMultiByte({}, out, true);
    } else if (m_converter) {
        DecodeConverter({}, out, true);
    } else if (m_encoding == teUTF16LE || m_encoding == teUTF16BE) {
        // A high surrogate with no low one after it, or an odd byte at the end, becomes U+FFFD (EF
        // BF BD) and a loss.
        if (m_pendingHigh) {
            NoteLoss(m_pendingHighOffset);
            out.append("\xEF\xBF\xBD");
            m_pendingHigh = 0;
        }
        if (m_pendingByte >= 0) {
            // m_offset - 1 is the file offset of that odd last byte.
            NoteLoss(m_offset - 1);
            out.append("\xEF\xBF\xBD");
            m_pendingByte = -1;
        }
    }
    m_lineBreaks.Feed(QByteArrayView(out).sliced(before));
}

void TTextDecoder::DecodeTable(QByteArrayView block, QByteArray& out)
{
    // Every entry is copied whole (its fourth byte is the length, overwritten next), so the loop
    // has no branch: one byte of slack at the end.
    const qsizetype start = out.size();
    // Example: a two-byte block reserves 7 bytes; the second copy starts at most at 3 and ends at
    // 6.
    out.resize(start + block.size() * 3 + 1);
    char* d = out.data() + start;
    for (const char c : block) {
        const unsigned char b = static_cast<unsigned char>(c);
        std::memcpy(d, m_table->UTF8(b), 4);
        d += m_table->UTF8Length(b);
    }
    out.resize(d - out.constData());
    m_offset += block.size();
}

void TTextDecoder::DecodeMultiByte(QByteArrayView block, QByteArray& out, bool last)
{
    // m_offset is advanced first, so base below also covers carried bytes. Example: 1000 bytes
    // read before, with the last one carried, then a 100-byte block: m_offset 1100, n 101, base
    // 999.
    m_offset += block.size();
    // A sequence cut by the end of the last block waits in m_carry for the rest.
    QByteArray joined;
    if (!m_carry.isEmpty()) {
        joined = std::exchange(m_carry, {});
        joined.append(block);
        block = joined;
    }
    const unsigned char* p = Bytes(block);
    const qsizetype n = block.size();
    const qint64 base = m_offset - n; // the file offset of block[0]
    const qsizetype begin = out.size();
    // No sequence gives more than four UTF-8 bytes, and every sequence takes at least one byte.
    out.resize(begin + n * 4 + 4);
    char* d = out.data() + begin;
    qsizetype i = 0;
    while (i < n) {
        // Build refuses charsets in which a byte below 80 starts a longer sequence, so such a byte
        // is always one ASCII character.
        if (p[i] < 0x80) {
            *d++ = char(p[i++]);
            continue;
        }
        char32_t c = 0;
        const int length = m_multi->Decode(p + i, n - i, last, c);
        // Decode returns 0 only while last is false; the rest waits for the next block, and its
        // offset is already counted in m_offset.
        if (length == 0) {
            m_carry = QByteArray(reinterpret_cast<const char*>(p + i), n - i);
            break;
        }
        // A sequence read as one of the private characters would be written back as one byte.
        if (length > 1 && m_multi->PrivateByte(c) >= 0)
            NoteLoss(base + i);
        PutUTF8(d, c);
        i += length;
    }
    out.resize(d - out.constData());
}

void TTextDecoder::DecodeUTF16(QByteArrayView block, QByteArray& out)
{
    const unsigned char* p = Bytes(block);
    const qsizetype n = block.size();
    const qsizetype start = out.size();
    // Each pair of bytes gives at most three UTF-8 bytes, a surrogate pair four for four. The
    // extra units cover a byte carried from the last block and a U+FFFD for a high surrogate that
    // is still waiting.
    out.resize(start + (n / 2 + 2) * 3 + 8);
    char* d = out.data() + start;
    const bool big = m_encoding == teUTF16BE;
    // Joins a waiting high surrogate with a low one. Example: D83D then DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600. A high surrogate with no low one after it becomes U+FFFD at its
    // own offset, and the current unit is then read afresh.
    auto put = [&](char16_t u, qint64 offset) {
        if (m_pendingHigh) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                PutUTF8(d, 0x10000 + (char32_t(m_pendingHigh - 0xD800) << 10) + (u - 0xDC00));
                m_pendingHigh = 0;
                return;
            }
            NoteLoss(m_pendingHighOffset);
            PutUTF8(d, 0xFFFD);
            m_pendingHigh = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            m_pendingHigh = u;
            m_pendingHighOffset = offset;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            NoteLoss(offset);
            PutUTF8(d, 0xFFFD);
        } else {
            PutUTF8(d, u);
        }
    };
    // Assembles a code unit from two bytes in the page's byte order.
    auto unit = [big](unsigned char a, unsigned char b) {
        return big ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    qsizetype i = 0;
    // An odd byte carried from the last block pairs with p[0]. m_offset is still the offset of
    // p[0] here, so that byte sits at m_offset - 1.
    if (m_pendingByte >= 0 && n > 0) {
        put(unit(static_cast<unsigned char>(m_pendingByte), p[0]), m_offset - 1);
        m_pendingByte = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) {
        const char16_t u = unit(p[i], p[i + 1]);
        // The ASCII shortcut is taken only when no high surrogate is waiting; otherwise put must
        // write its U+FFFD first.
        if (u < 0x80 && !m_pendingHigh)
            *d++ = char(u);
        else
            put(u, m_offset + i);
    }
    if (i < n)
        m_pendingByte = p[i];
    out.resize(d - out.constData());
    m_offset += n;
}

void TTextDecoder::DecodeConverter(QByteArrayView block, QByteArray& out, bool last)
{
    TConverter& c = *m_converter;
    // The decoder keeps state between blocks, so bytes of a sequence it has not finished give no
    // text yet and stay in held.
    const QString text = c.decoder.decode(block);
    c.held.append(block);
    m_offset += block.size();
    if (Lossless()) {
        const QByteArray back = c.check.encode(text);
        // Example: held is "AB" plus a lead byte still waiting in the decoder, and back is "AB":
        // two bytes are confirmed, and the lead byte stays in held with heldOffset advanced by 2.
        if (c.held.startsWith(back)) {
            c.held.remove(0, back.size());
            c.heldOffset += back.size();
        } else {
            // The loss is placed at the first byte where the re-encoded text and the held bytes
            // differ.
            qsizetype same = 0;
            while (same < back.size() && same < c.held.size() && back[same] == c.held[same])
                ++same;
            NoteLoss(c.heldOffset + same);
        }
        if (last && !c.held.isEmpty())
            NoteLoss(c.heldOffset);
    }
    // Once a loss is noted, no further checks are run and held stops growing.
    if (!Lossless())
        c.held.clear();
    out.append(text.toUtf8());
}

// pending collects the UTF-16 of the characters until FlushConverter encodes them together;
// offsets holds one text offset for each unit, so both units of a surrogate pair share an offset.
struct TTextEncoder::TConverter {
    QStringEncoder encoder;
    QStringDecoder check;
    QString pending;
    std::vector<qint64> offsets; // the text offset of each unit of `pending`
};

// A byte order mark is never written for teAnsi. The UTF-16 encodings set no table, converter or
// charset, so Put writes UTF-16 for them.
TTextEncoder::TTextEncoder(TTextEncoding encoding, int charset, bool writeBom)
    : m_encoding(encoding)
    , m_writeBom(writeBom && encoding != teAnsi)
{
    if (encoding == teUTF8 || (encoding == teAnsi && charset == cCharsetUTF8)) {
        m_passThrough = true;
    } else if (encoding == teAnsi && MoreCharset(charset)) {
        m_table = CharsetTable(charset);
        m_multi = m_table ? nullptr : MultiByteCharsetTable(charset);
        if (!m_table && !m_multi)
            m_failOffset = 0; // a charset this system cannot convert writes nothing
    } else if (encoding == teAnsi && !(m_table = CharsetTable(charset))) {
        const QByteArray name = CodePageName(ConverterCodePage(charset)).toLatin1();
        m_converter.reset(new TConverter{
            QStringEncoder(name.constData()), QStringDecoder(name.constData()), {}, {}});
        // If either direction of the converter is invalid, the text is written through the Latin-1
        // table.
        if (!m_converter->encoder.isValid() || !m_converter->check.isValid()) {
            m_converter.reset();
            m_table = Latin1Table();
        }
    }
}

TTextEncoder::~TTextEncoder() = default;

bool TTextEncoder::Feed(QByteArrayView text, QByteArray& out)
{
    // After a failure every later call returns false and writes nothing.
    if (m_failOffset >= 0)
        return false;
    if (m_writeBom) {
        // The mark goes before the first bytes, even for empty text; Finish relies on this when
        // nothing was fed.
        out.append(m_encoding == teUTF8      ? cUTF8Bom
                   : m_encoding == teUTF16LE ? cUTF16LEBom
                                             : cUTF16BEBom);
        m_writeBom = false;
    }
    if (m_passThrough) {
        out.append(text);
        m_offset += text.size();
        return true;
    }
    const unsigned char* p = Bytes(text);
    qsizetype n = text.size();
    if (!m_carry.isEmpty()) {
        // Complete the sequence the last piece ended in, then go on with the rest.
        const qsizetype taken = qMin<qsizetype>(n, 4 - m_carry.size());
        QByteArray joined = m_carry + QByteArray(text.data(), taken);
        const int length = UTF8SequenceLength(Bytes(joined), joined.size());
        if (length < 0) {
            m_carry = joined;
            return true;
        }
        const qsizetype carried = m_carry.size();
        m_carry.clear();
        if (length == 0 || !Emit(DecodeUTF8(Bytes(joined), length), m_offset, out)) {
            if (m_failOffset < 0)
                m_failOffset = m_offset;
            return false;
        }
        m_offset += length;
        // Only the bytes of this piece that the sequence used are skipped. Example: 2 carried
        // bytes of a 3-byte sequence skip 1.
        p += length - carried;
        n -= length - carried;
    }
    // For the table and multi-byte charsets FlushConverter only reports whether a failure was
    // recorded.
    return EncodeRun(p, n, out) && FlushConverter(out);
}

bool TTextEncoder::Finish(QByteArray& out)
{
    if (m_failOffset < 0 && m_writeBom)
        Feed({}, out);
    // A UTF-8 sequence still carried at the end is cut off, and it fails at its start.
    if (m_failOffset < 0 && !m_carry.isEmpty())
        m_failOffset = m_offset;
    // Held bytes are decided with last true, so a private lead at the very end is read as a byte
    // on its own.
    if (m_failOffset < 0 && m_multi)
        ResolveHeld(out, true);
    return m_failOffset < 0;
}

bool TTextEncoder::EncodeRun(const unsigned char* p, qsizetype n, QByteArray& out)
{
    if (m_converter || m_multi) {
        // Converter and multi-byte targets go one character at a time through Emit; the loop below
        // serves the byte table and UTF-16 only.
        for (qsizetype i = 0; i < n;) {
            const int length = UTF8SequenceLength(p + i, n - i);
            if (length < 0) {
                m_carry = QByteArray(reinterpret_cast<const char*>(p + i), n - i);
                return true;
            }
            if (length == 0 || !Emit(DecodeUTF8(p + i, length), m_offset, out)) {
                if (m_failOffset < 0)
                    m_failOffset = m_offset;
                return false;
            }
            m_offset += length;
            i += length;
        }
        return true;
    }
    // No target takes more than two bytes for each byte of UTF-8.
    const qsizetype start = out.size();
    out.resize(start + 2 * n);
    char* d = out.data() + start;
    const bool table = m_table != nullptr;
    const bool big = m_encoding == teUTF16BE;
    qsizetype i = 0;
    bool ok = true;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (table) {
                *d++ = char(c);
            } else {
                *d++ = big ? '\0' : char(c);
                *d++ = big ? char(c) : '\0';
            }
            ++i;
            continue;
        }
        // Two-byte sequences (Latin, Greek, Cyrillic, Hebrew, Arabic) need no full check.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            if (!Put(char32_t(c & 0x1F) << 6 | (p[i + 1] & 0x3F), d)) {
                m_failOffset = m_offset + i;
                ok = false;
                break;
            }
            i += 2;
            continue;
        }
        const int length = UTF8SequenceLength(p + i, n - i);
        // The incomplete tail is carried, and m_offset below stops at its start.
        if (length < 0) {
            m_carry = QByteArray(reinterpret_cast<const char*>(p + i), n - i);
            break;
        }
        if (length == 0 || !Put(DecodeUTF8(p + i, length), d)) {
            m_failOffset = m_offset + i;
            ok = false;
            break;
        }
        i += length;
    }
    // On a failure i has stopped at the failing character, and out keeps only the bytes written
    // before it.
    m_offset += i;
    out.resize(d - out.constData());
    return ok;
}

// d must have room for 4 bytes. A table gives one byte, or nothing (-1). Otherwise UTF-16 is
// written: U+1F600 becomes D83D DE00, 0xF600 >> 10 = 0x3D and 0xF600 & 0x3FF = 0x200.
inline bool TTextEncoder::Put(char32_t c, char*& d) const
{
    if (m_table) {
        const int b = m_table->Byte(c);
        if (b < 0)
            return false;
        *d++ = char(b);
        return true;
    }
    char16_t units[2] = {char16_t(c), 0};
    int count = 1;
    if (c >= 0x10000) {
        units[0] = char16_t(0xD800 + ((c - 0x10000) >> 10));
        units[1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    }
    for (int k = 0; k < count; ++k) {
        const char16_t u = units[k];
        *d++ = m_encoding == teUTF16BE ? char(u >> 8) : char(u & 0xFF);
        *d++ = m_encoding == teUTF16BE ? char(u & 0xFF) : char(u >> 8);
    }
    return true;
}

bool TTextEncoder::EmitMultiByte(char32_t c, qint64 offset, QByteArray& out)
{
    char bytes[4];
    const int length = m_multi->Encode(c, bytes);
    if (length == 0)
        return false;
    // A one-byte private character whose byte is a lead byte could join the bytes after it into a
    // sequence, so it is held until those bytes decide.
    const bool privateLead = length == 1 && m_multi->PrivateByte(c) >= 0 &&
                             m_multi->IsLead(static_cast<unsigned char>(bytes[0]));
    // While anything is held, later bytes are held too so that the order of the output stays the
    // same.
    if (m_held.isEmpty() && !privateLead) {
        out.append(bytes, length);
        return true;
    }
    // Each held private lead records its position in m_held and the text offset a failure is
    // reported at.
    if (privateLead)
        m_heldLeads.push_back({m_held.size(), offset});
    m_held.append(bytes, length);
    return ResolveHeld(out, false);
}

// m_held starts with a private lead byte: it may be written only where the bytes after it do not
// join it into a sequence, so that the file reads back as the same text.
bool TTextEncoder::ResolveHeld(QByteArray& out, bool last)
{
    // While m_held is not empty it starts at a private lead. A result of 0 means the bytes after
    // it do not decide yet.
    while (!m_held.isEmpty()) {
        char32_t c = 0;
        const int length = m_multi->Decode(Bytes(m_held), m_held.size(), last, c);
        if (length == 0)
            return true;
        if (length > 1) {
            m_failOffset = m_heldLeads.front().Offset;
            return false;
        }
        m_heldLeads.erase(m_heldLeads.begin());
        // The lead stands on its own, so everything up to the next held private lead is written.
        // Example: held L A B M C with leads at 0 and 3: L, A and B are written, and M becomes
        // position 0.
        const qsizetype next = m_heldLeads.empty() ? m_held.size() : m_heldLeads.front().Position;
        out.append(m_held.constData(), next);
        m_held.remove(0, next);
        for (THeldLead& lead : m_heldLeads)
            lead.Position -= next;
    }
    return true;
}

bool TTextEncoder::Emit(char32_t c, qint64 offset, QByteArray& out)
{
    if (m_multi)
        return EmitMultiByte(c, offset, out);
    // Characters for the converter are only queued here; FlushConverter encodes them at the end of
    // each Feed.
    if (m_converter) {
        // Not QString::fromUcs4: it would drop a U+FEFF as a byte order mark.
        QString& pending = m_converter->pending;
        if (QChar::requiresSurrogates(c)) {
            pending.append(QChar(QChar::highSurrogate(c)));
            pending.append(QChar(QChar::lowSurrogate(c)));
        } else {
            pending.append(QChar(char16_t(c)));
        }
        // The resize fills the one or two new entries with this character's offset.
        m_converter->offsets.resize(size_t(m_converter->pending.size()), offset);
        return true;
    }
    char bytes[4];
    char* d = bytes;
    if (!Put(c, d))
        return false;
    out.append(bytes, d - bytes);
    return true;
}

bool TTextEncoder::FlushConverter(QByteArray& out)
{
    if (!m_converter || m_converter->pending.isEmpty())
        return m_failOffset < 0;
    TConverter& c = *m_converter;
    const QString text = std::exchange(c.pending, {});
    const std::vector<qint64> offsets = std::exchange(c.offsets, {});
    // The whole piece is encoded at once and decoded back; if the text comes back unchanged, it is
    // written.
    QByteArray bytes = c.encoder.encode(text);
    if (c.check.decode(bytes) == text) {
        out.append(bytes);
        return true;
    }
    // Find the first character that does not come back, one at a time.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        // Each character is tried with a new encoder and decoder, so the state of the earlier
        // characters does not count.
        QStringEncoder encoder(c.encoder.name());
        QStringDecoder decoder(c.encoder.name());
        if (decoder.decode(encoder.encode(one)) != one) {
            m_failOffset = offsets[size_t(i)];
            return false;
        }
        i += length;
    }
    // Every character comes back on its own but the piece does not, so the failure is placed at
    // the start of the piece. Nothing from this piece is written.
    m_failOffset = offsets.empty() ? m_offset : offsets.front();
    return false;
}

TDecodedText DecodeText(QByteArrayView bytes, TTextEncoding encoding, int charset)
{
    TDecodedText result;
    TTextDecoder decoder(encoding, charset);
    // Only a first guess: a decode may grow the text beyond it.
    result.text.reserve(bytes.size() + 16);
    decoder.Feed(bytes, result.text);
    decoder.Finish(result.text);
    result.bom = decoder.HadBom();
    result.lossless = decoder.Lossless();
    result.lossOffset = decoder.FirstLossOffset();
    result.lineBreaks = decoder.LineBreakStyle();
    return result;
}

TEncodedText EncodeText(QByteArrayView text, TTextEncoding encoding, int charset, bool writeBom)
{
    TEncodedText result;
    TTextEncoder encoder(encoding, charset, writeBom);
    if (!encoder.Feed(text, result.bytes) || !encoder.Finish(result.bytes)) {
        // A failed result holds no bytes at all, only the offset of the first character that
        // cannot be written.
        result.bytes.clear();
        result.unrepresentableOffset = encoder.UnrepresentableOffset();
    }
    return result;
}

qint64 FirstUnrepresentable(QByteArrayView text, TTextEncoding encoding, int charset)
{
    // UTF-8 targets can write every character.
    if (encoding == teUTF8 || (encoding == teAnsi && charset == cCharsetUTF8))
        return -1;
    // Pieces of 1 MiB, with output thrown away, keep memory bounded. A sequence split between two
    // pieces is joined by the encoder's carry.
    constexpr qsizetype cPiece = 1 << 20;
    TTextEncoder encoder(encoding, charset, false);
    QByteArray scratch;
    for (qsizetype at = 0; at < text.size(); at += cPiece) {
        scratch.clear();
        if (!encoder.Feed(text.sliced(at, qMin(cPiece, text.size() - at)), scratch))
            return encoder.UnrepresentableOffset();
    }
    scratch.clear();
    return encoder.Finish(scratch) ? -1 : encoder.UnrepresentableOffset();
}

qint64 EncodedLength(QByteArrayView text, TTextEncoding encoding, int charset, bool writeBom)
{
    constexpr qsizetype cPiece = 1 << 20;
    TTextEncoder encoder(encoding, charset, writeBom);
    QByteArray scratch;
    qint64 length = 0;
    for (qsizetype at = 0; at < text.size(); at += cPiece) {
        scratch.clear();
        const bool ok = encoder.Feed(text.sliced(at, qMin(cPiece, text.size() - at)), scratch);
        length += scratch.size();
        if (!ok)
            return length + text.size() - encoder.UnrepresentableOffset();
    }
    scratch.clear();
    const bool ok = encoder.Finish(scratch);
    length += scratch.size();
    return ok ? length : length + text.size() - encoder.UnrepresentableOffset();
}

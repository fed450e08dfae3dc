#pragma once

// Streaming conversion between file bytes and editor text (UTF-8 bytes), fed in blocks so that a
// large file is never held twice and never passes through one giant QString.
//
// Round trip: for every file that decodes losslessly, encoding the decoded text with the same
// encoding, charset and byte order mark state gives the file's bytes back exactly.
// - teUTF8: the bytes after the byte order mark pass unchanged, invalid sequences included.
// - teUTF16LE/BE: units become UTF-8; an odd trailing byte or an unpaired surrogate cannot come
//   back, so the decoder reports the first such byte (and shows U+FFFD there).
// - teAnsi: each byte maps through the charset's table (uCharsetCodec), which is injective. A
//   multi-byte More charset reads through its tables (uCharsetMultiByte), which keep every byte
//   as well. A multi-byte working code page (932, 936, 949, 950) goes through the system's
//   converter instead, checked block by block against the bytes it came from.
// The encoder never substitutes: it stops at the first character the target cannot hold (or at
// invalid UTF-8 where the target is not UTF-8) and reports its offset in the text.

#include "documents/uCharset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>
#include <vector>

class TByteCharset;
class TMultiByteCharset;

class TTextDecoder
{
public:
    // teAnsi decodes in `charset`; charset 9 then passes the bytes through unchanged with no byte
    // order mark taken off. teUTF8 and UTF-16 take off a leading byte order mark.
    explicit TTextDecoder(TTextEncoding encoding, int charset = cCharsetWindows);
    ~TTextDecoder();

    // Appends the text of the next block of file bytes to out.
    void Feed(QByteArrayView block, QByteArray& out);
    // Appends whatever the decoder still holds; call once after the last block.
    void Finish(QByteArray& out);

    bool HadBom() const { return m_hadBom; }
    bool Lossless() const { return m_lossOffset < 0; }
    // The file offset of the first byte that cannot round-trip; -1 when none.
    qint64 FirstLossOffset() const { return m_lossOffset; }
    // The line-break style of the text so far.
    TLineBreakStyle LineBreakStyle() const { return m_lineBreaks.Style(); }

private:
    struct TConverter;
    void Decode(QByteArrayView block, QByteArray& out);
    void DecodeUTF16(QByteArrayView block, QByteArray& out);
    void DecodeTable(QByteArrayView block, QByteArray& out);
    void DecodeConverter(QByteArrayView block, QByteArray& out, bool last);
    void DecodeMultiByte(QByteArrayView block, QByteArray& out, bool last);
    void AppendUnit(char16_t unit, qint64 offset, QByteArray& out);
    void NoteLoss(qint64 offset);

    TTextEncoding m_encoding;
    bool m_passThrough = false;
    const TByteCharset* m_table = nullptr;
    const TMultiByteCharset* m_multi = nullptr;
    QByteArray m_carry; // the start of a multi-byte sequence the last block cut off
    std::unique_ptr<TConverter> m_converter;
    QByteArray m_head; // the first bytes, until the byte order mark question is settled
    bool m_started = false;
    bool m_hadBom = false;
    int m_pendingByte = -1;     // an odd byte of a UTF-16 unit split between blocks
    char16_t m_pendingHigh = 0; // a high surrogate waiting for its low half
    qint64 m_pendingHighOffset = 0;
    qint64 m_offset = 0; // file bytes taken so far
    qint64 m_lossOffset = -1;
    TLineBreakScanner m_lineBreaks;
};

class TTextEncoder
{
public:
    // teAnsi encodes in `charset` (9 passes the text through). writeBom puts the byte order mark
    // of teUTF8 or UTF-16 first.
    TTextEncoder(TTextEncoding encoding, int charset = cCharsetWindows, bool writeBom = false);
    ~TTextEncoder();

    // Appends the bytes of the next piece of text to out. False once a character could not be
    // encoded; nothing after it is written.
    bool Feed(QByteArrayView text, QByteArray& out);
    // False when the text ended inside an incomplete UTF-8 sequence that the target cannot hold.
    bool Finish(QByteArray& out);

    // The text offset of the first character the target cannot hold; -1 when none.
    qint64 UnrepresentableOffset() const { return m_failOffset; }

private:
    struct TConverter;
    bool EncodeRun(const unsigned char* p, qsizetype n, QByteArray& out);
    bool Put(char32_t c, char*& d) const;
    bool Emit(char32_t c, qint64 offset, QByteArray& out);
    bool EmitMultiByte(char32_t c, qint64 offset, QByteArray& out);
    bool ResolveHeld(QByteArray& out, bool last);
    bool FlushConverter(QByteArray& out);

    struct THeldLead {
        qsizetype Position; // in m_held
        qint64 Offset;      // of its character in the text
    };

    TTextEncoding m_encoding;
    bool m_passThrough = false;
    bool m_writeBom = false;
    const TByteCharset* m_table = nullptr;
    const TMultiByteCharset* m_multi = nullptr;
    // The bytes from a private lead byte on, until it is clear that nothing joins it.
    QByteArray m_held;
    std::vector<THeldLead> m_heldLeads;
    std::unique_ptr<TConverter> m_converter;
    QByteArray m_carry;  // an incomplete UTF-8 sequence at the end of the last piece
    qint64 m_offset = 0; // text bytes taken so far, m_carry not included
    qint64 m_failOffset = -1;
};

struct TDecodedText {
    QByteArray text;
    bool bom = false;
    bool lossless = true;
    qint64 lossOffset = -1;
    TLineBreakStyle lineBreaks = lbUnix;
};

struct TEncodedText {
    QByteArray bytes;
    qint64 unrepresentableOffset = -1;
    bool Ok() const { return unrepresentableOffset < 0; }
};

TDecodedText DecodeText(QByteArrayView bytes, TTextEncoding encoding,
                        int charset = cCharsetWindows);
TEncodedText EncodeText(QByteArrayView text, TTextEncoding encoding, int charset = cCharsetWindows,
                        bool writeBom = false);
// The number of bytes EncodeText would give (byte order mark included); a character that cannot
// be written counts with its UTF-8 bytes, as a save then asks to write UTF-8.
qint64 EncodedLength(QByteArrayView text, TTextEncoding encoding, int charset = cCharsetWindows,
                     bool writeBom = false);
// The text offset of the first character that cannot be written; -1 when all can.
qint64 FirstUnrepresentable(QByteArrayView text, TTextEncoding encoding,
                            int charset = cCharsetWindows);

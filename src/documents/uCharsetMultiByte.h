#pragma once

// A multi-byte charset (Shift_JIS, EUC-JP, GBK, GB18030, Big5, EUC-KR, ...) read and written so
// that every byte of a file comes back, as the 8-bit charsets of uCharsetCodec do:
// - bytes 00 to 7F are ASCII, one byte each;
// - a sequence that the system's converter reads as one character, and writes back as the same
//   bytes, is that character;
// - every other byte from 80 up (a byte that starts no sequence, a lead byte whose sequence is
//   broken or cut off) is a private character of its own: U+F700 + byte, or, where the charset
//   itself reads some sequence as that character, another private-use character it never gives.
// One- and two-byte sequences come from tables built once from the converter; the longer ones
// (EUC-JP's three bytes, GB18030's four) are asked of the converter and kept.
//
// Writing a private character gives its byte back. A private lead byte that the following bytes
// would join into a sequence cannot be written unchanged: the encoder (uCharsetStream) refuses it.

#include <QByteArray>
#include <QMutex>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class TMultiByteCharset
{
public:
    // nullptr when the system has no converter of that name, or it is not a charset that keeps
    // ASCII (a byte below 80 starting a longer sequence).
    static std::unique_ptr<TMultiByteCharset> Build(const char* converterName);

    // The character at p: the number of bytes it takes (1 to 4), with the character in c. 0 when
    // the available bytes may be the start of a longer sequence and more are to come (last
    // false); with last true a sequence cut off by the end is private bytes.
    int Decode(const unsigned char* p, qsizetype available, bool last, char32_t& c) const;
    // Writes the bytes of a character at d (room for 4); 0 when the charset has none for it.
    int Encode(char32_t c, char* d) const;
    // The byte a private character stands for; -1 for any other character.
    int PrivateByte(char32_t c) const;
    // Whether a byte starts sequences of more than one byte.
    bool IsLead(unsigned char byte) const { return m_lead[byte]; }

private:
    struct TBytes {
        unsigned char Length = 0;
        std::array<unsigned char, 4> Bytes{};
    };
    explicit TMultiByteCharset(const char* converterName);
    // The character of a three- or four-byte sequence, cNone when it is not one, cLonger when
    // it may be the start of a longer one.
    char32_t DecodeLong(const unsigned char* p, int length) const;
    TBytes EncodeLong(char32_t c) const;

    QByteArray m_name;
    std::array<char32_t, 256> m_single{};
    std::array<bool, 256> m_lead{};
    std::vector<char32_t> m_pair; // lead << 8 | trail
    std::array<char32_t, 256> m_private{};
    std::unordered_map<char32_t, TBytes> m_bytes; // the one- and two-byte sequences
    std::unordered_map<char32_t, unsigned char> m_privateBytes;
    mutable QMutex m_longMutex;
    mutable std::unordered_map<quint32, char32_t> m_longChars; // guarded by m_longMutex
    mutable std::unordered_map<char32_t, TBytes> m_longBytes;  // guarded by m_longMutex
};

#pragma once

#include "base/uProgramText.h"

// The 8-bit charsets as byte tables: every byte maps to one Unicode character, no two bytes to
// the same one, so decoding is injective and encoding (its exact inverse) gives every byte back.
//
// - Bytes below 80 are ASCII in every charset.
// - A byte that a code page leaves undefined (81, 8D, 8F, 90, 9D in 1252; 98 in 1251; D2 and FF
//   in 1253, ...) maps to the C1 control of the same number when it is below A0, else to the
//   private-use character U+F700 + byte. No code page here defines either, so they stay distinct.
// - Charset 0 is the working code page and charset 1 the OEM code page of the locale. Charsets 2
//   to 8 go through their recoding table to a byte of the table's counterpart code page (1251 for
//   KOI8-R, ...) and then to Unicode. Where the table sends two bytes to the same byte, the one
//   the reverse table leads back to keeps that character and the others take the character the
//   real charset has there (KOI8-R 98 is U+2264), or U+F700 + byte when that is taken too.
// - Charset 10 reads 8-bit bytes like charset 0; charset 9 has no table (UTF-8 passes unchanged).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <vector>

class TMultiByteCharset;

class TByteCharset
{
public:
    // A table from 256 Unicode characters (BMP, not surrogates), which must all differ.
    explicit TByteCharset(const std::array<char16_t, 256>& chars);

    char16_t Char(unsigned char byte) const { return m_chars[byte]; }
    // The UTF-8 form of Char(byte): length and bytes.
    int UTF8Length(unsigned char byte) const { return m_utf8[byte][3]; }
    const char* UTF8(unsigned char byte) const
    {
        return reinterpret_cast<const char*>(m_utf8[byte].data());
    }
    // The byte that stands for a character, or -1 when the charset has none.
    int Byte(char32_t character) const { return character < 0x10000 ? m_byteOf[character] : -1; }

private:
    std::array<char16_t, 256> m_chars;
    std::array<std::array<unsigned char, 4>, 256> m_utf8;
    // The byte of every BMP character, -1 for none: the encoder's lookup must be fast.
    std::vector<qint16> m_byteOf;
};

// The OEM code page that goes with the working code page (866 for 1251, 852 for 1250, 737 for
// 1253, 857 for 1254, 862 for 1255, 720 for 1256, 775 for 1257, 437 for US English and 850 for
// other locales of 1252); the environment variable TESSARY_OEMCODEPAGE overrides it.
int OemCodePage();

// The table of a code page, or nullptr when it is not a single-byte code page that the system
// can convert (932, 936, 949 and 950 are multi-byte). Tables are built once and kept; safe to
// call from any thread.
const TByteCharset* CodePageCharset(int codePage);
// The table of a charset: 0 and 10 the working code page, 1 the OEM code page, 2 to 8 their
// recoding tables, the single-byte More charsets their converter's; nullptr for 9, the
// multi-byte More charsets and out-of-range indices, for 0, 1 and 10 when the code page is
// multi-byte, and for a More charset the system cannot convert.
const TByteCharset* CharsetTable(int charset);
// The tables of a multi-byte More charset (Shift_JIS, GBK, ...); nullptr for other charsets and
// for one the system cannot convert. Built once, on first use; safe from any thread.
const TMultiByteCharset* MultiByteCharsetTable(int charset);
// Whether text can be read and written in a charset: the eleven always; a More charset when its
// tables could be built (which this builds).
bool IsCharsetReadable(int charset);

// The byte recoding between charsets as the recoding command has always done it, on 8-bit text
// in the working code page: from UTF-8 (9) decodes into the working code page and to UTF-8
// encodes from it; Windows (0) to DOS (1) and back convert between the working and the OEM code
// page; all other pairs map each byte from 80 up through the table of `from` to the working code
// page and the table of `to` back. Characters a code page cannot hold become '?'. Unlike the
// charset switch of a page (TCharsetState), this is lossy: it exists for scripts and tools that
// ask for it.
QByteArray Recode(QByteArrayView text, int from, int to);

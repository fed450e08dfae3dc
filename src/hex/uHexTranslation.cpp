#include "hex/uHexTranslation.h"

#include "base/uProgramText.h"
#include "documents/uCharsetCodec.h"

#include <array>

namespace
{

// Macintosh Roman bytes 0x80..0xFF to ANSI codes; a permutation of 0x80..0xFF.
constexpr unsigned char cMacToAnsi[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0xDD, 0xB0, 0xA2, 0xA3, 0xA7, 0x80, 0xB6, 0xDF, 0xAE, 0xA9, 0x81, 0xB4, 0xA8, 0x82, 0xC6, 0xD8,
    0x83, 0xB1, 0xBE, 0x84, 0xA5, 0xB5, 0x8F, 0x85, 0xBD, 0xBC, 0x86, 0xAA, 0xBA, 0x87, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0x88, 0x9F, 0x89, 0x90, 0xAB, 0xBB, 0x8A, 0xA0, 0xC0, 0xC3, 0xD5, 0x91, 0xA6,
    0xAD, 0x8B, 0xB3, 0xB2, 0x8C, 0xB9, 0xF7, 0xD7, 0xFF, 0x8D, 0x8E, 0xA4, 0xD0, 0xF0, 0xDE, 0xFE,
    0xFD, 0xB7, 0x92, 0x93, 0x94, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0x95, 0xD2, 0xDA, 0xDB, 0xD9, 0x9E, 0x96, 0x97, 0xAF, 0x98, 0x99, 0x9A, 0xB8, 0x9B, 0x9C, 0x9D,
};

constexpr std::array<unsigned char, 128> BuildAnsiToMac()
{
    std::array<unsigned char, 128> table{};
    for (int mac = 0; mac < 128; ++mac)
        table[size_t(cMacToAnsi[mac] - 0x80)] = static_cast<unsigned char>(0x80 + mac);
    return table;
}

constexpr std::array<unsigned char, 128> cAnsiToMac = BuildAnsiToMac();

// EBCDIC bytes to ANSI codes, 0 where a byte has no character.
constexpr std::array<unsigned char, 256> BuildEbcdicToAnsi()
{
    std::array<unsigned char, 256> table{};
    struct TEntry {
        unsigned char byte;
        unsigned char ansi;
    };
    constexpr TEntry single[] = {
        {0x40, ' '}, {0x4B, '.'},  {0x4C, '<'}, {0x4D, '('}, {0x4E, '+'}, {0x4F, 0xFE},
        {0x50, '&'}, {0x51, '&'},  {0x5A, '!'}, {0x5B, '$'}, {0x5C, '*'}, {0x5D, ')'},
        {0x5E, ';'}, {0x60, '-'},  {0x61, '/'}, {0x6A, '|'}, {0x6B, ','}, {0x6C, '%'},
        {0x6D, '_'}, {0x6E, '>'},  {0x6F, '?'}, {0x79, '`'}, {0x7A, ':'}, {0x7B, '#'},
        {0x7C, '@'}, {0x7D, '\''}, {0x7E, '='}, {0x7F, '"'}, {0xA1, '~'}, {0xE0, '\\'},
    };
    for (const TEntry& entry : single)
        table[entry.byte] = entry.ansi;
    struct TRun {
        unsigned char first;
        unsigned char last;
        char firstChar;
    };
    constexpr TRun runs[] = {
        {0x81, 0x89, 'a'}, {0x91, 0x99, 'j'}, {0xA2, 0xA9, 's'}, {0xC1, 0xC9, 'A'},
        {0xD1, 0xD9, 'J'}, {0xE2, 0xE9, 'S'}, {0xF0, 0xF9, '0'},
    };
    for (const TRun& run : runs)
        for (int byte = run.first; byte <= run.last; ++byte)
            table[size_t(byte)] = static_cast<unsigned char>(run.firstChar + (byte - run.first));
    return table;
}

constexpr std::array<unsigned char, 256> cEbcdicToAnsi = BuildEbcdicToAnsi();

// The inverse of cEbcdicToAnsi; "&" has two EBCDIC bytes and goes to the first, 0x50.
constexpr std::array<unsigned char, 256> BuildAnsiToEbcdic()
{
    std::array<unsigned char, 256> table{};
    for (int byte = 255; byte >= 0; --byte)
        if (const unsigned char ansi = cEbcdicToAnsi[size_t(byte)])
            table[ansi] = static_cast<unsigned char>(byte);
    return table;
}

constexpr std::array<unsigned char, 256> cAnsiToEbcdic = BuildAnsiToEbcdic();

const TByteCharset& AnsiCharset()
{
    // A multi-byte working code page has no byte table; its single-byte Latin neighbour serves.
    const TByteCharset* table = CodePageCharset(WorkingCodePage());
    return table ? *table : *CodePageCharset(1252);
}

const TByteCharset& OemCharset()
{
    const TByteCharset* table = CodePageCharset(OemCodePage());
    return table ? *table : *CodePageCharset(437);
}

// The byte tables give bytes a code page leaves undefined a C1 control or a private-use
// character (uCharsetCodec.h): neither is a character the user could read.
bool IsStandIn(char16_t c)
{
    return (c >= 0x80 && c < 0xA0) || (c >= 0xF700 && c < 0xF900);
}

// The character a byte stands for under the translation; 0 when it stands for none.
char16_t CharOf(TTranslationType translation, unsigned char byte)
{
    switch (translation) {
    case TTranslationType::ttAnsi:
        return AnsiCharset().Char(byte);
    case TTranslationType::ttDos8:
        return OemCharset().Char(byte);
    case TTranslationType::ttASCII:
        return byte < 0x80 ? OemCharset().Char(byte) : 0;
    case TTranslationType::ttMac:
        return AnsiCharset().Char(MacToAnsi(byte));
    case TTranslationType::ttEBCDIC:
        if (const unsigned char ansi = cEbcdicToAnsi[byte])
            return AnsiCharset().Char(ansi);
        return 0;
    }
    return 0;
}

// The byte of a character under the translation; -1 when it has none.
int ByteOf(TTranslationType translation, char16_t c)
{
    switch (translation) {
    case TTranslationType::ttAnsi:
        return AnsiCharset().Byte(c);
    case TTranslationType::ttDos8:
        return OemCharset().Byte(c);
    case TTranslationType::ttASCII:
        return c < 0x80 ? OemCharset().Byte(c) : -1;
    case TTranslationType::ttMac: {
        const int ansi = AnsiCharset().Byte(c);
        return ansi < 0 ? -1 : AnsiToMac(static_cast<unsigned char>(ansi));
    }
    case TTranslationType::ttEBCDIC: {
        const int ansi = AnsiCharset().Byte(c);
        if (ansi < 0)
            return -1;
        const unsigned char byte = cAnsiToEbcdic[size_t(ansi)];
        return byte ? byte : -1;
    }
    }
    return -1;
}

} // namespace

QChar HexDisplayChar(TTranslationType translation, unsigned char byte, QChar maskChar)
{
    const char16_t c = CharOf(translation, byte);
    if (c < 0x20 || c == 0x7F || IsStandIn(c))
        return maskChar;
    return QChar(c);
}

int HexInputByte(TTranslationType translation, QChar character)
{
    if (character.isSurrogate())
        return -1;
    return ByteOf(translation, character.unicode());
}

int HexAnsiByte(QChar character)
{
    if (character.isSurrogate())
        return -1;
    return AnsiCharset().Byte(character.unicode());
}

QByteArray HexSearchBytes(TTranslationType translation, const QString& text, bool translate)
{
    const TTranslationType target = translate ? translation : TTranslationType::ttAnsi;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        // Dos8 and ASCII take the character straight into the OEM code page, so a character the
        // OEM page has and the ANSI page lacks (a box-drawing line) can be searched for too;
        // ASCII searches the OEM bytes as the OEM conversion gives them, high ones included.
        int byte = -1;
        if (target == TTranslationType::ttASCII)
            byte = OemCharset().Byte(c.unicode());
        else if (!c.isSurrogate())
            byte = ByteOf(target, c.unicode());
        if (byte < 0)
            return {};
        bytes.append(char(byte));
    }
    return bytes;
}

std::array<unsigned char, 256> HexFoldTable(TTranslationType translation)
{
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[size_t(byte)] = static_cast<unsigned char>(byte);
        const char16_t c = CharOf(translation, static_cast<unsigned char>(byte));
        if (c == 0 || IsStandIn(c))
            continue;
        const char16_t lower = QChar::toLower(c);
        if (lower == c)
            continue;
        if (const int folded = ByteOf(translation, lower); folded >= 0)
            table[size_t(byte)] = static_cast<unsigned char>(folded);
    }
    return table;
}

unsigned char HexLowerAnsi(unsigned char byte)
{
    const char16_t c = AnsiCharset().Char(byte);
    if (IsStandIn(c))
        return byte;
    const int lower = AnsiCharset().Byte(QChar::toLower(c));
    return lower >= 0 ? static_cast<unsigned char>(lower) : byte;
}

unsigned char MacToAnsi(unsigned char byte)
{
    return byte < 0x80 ? byte : cMacToAnsi[byte - 0x80];
}

unsigned char AnsiToMac(unsigned char byte)
{
    return byte < 0x80 ? byte : cAnsiToMac[byte - 0x80];
}

unsigned char EbcdicToAnsi(unsigned char byte)
{
    return cEbcdicToAnsi[byte];
}

unsigned char AnsiToEbcdic(unsigned char byte)
{
    return cAnsiToEbcdic[byte];
}

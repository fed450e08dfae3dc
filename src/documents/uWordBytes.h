#pragma once

// What counts as a word in the editor's UTF-8 text: ASCII letters, digits and "_", and every byte
// of a multi-byte character, which is far more often a letter of an identifier than punctuation.

constexpr bool IsWordByte(unsigned char c)
{
    return c == '_' || c >= 0x80 || (c >= '0' && c <= '9') ||
           ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

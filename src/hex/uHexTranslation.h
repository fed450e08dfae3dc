#pragma once

// How the hex editor maps bytes to characters and back. "ANSI" is the working code page and
// "OEM" the OEM code page of the locale (documents/uCharsetCodec.h).
//
// - ttAnsi: a byte is the working code page's character of the same code.
// - ttDos8: a byte is the OEM code page's character.
// - ttASCII: like ttDos8 below 128; bytes from 128 have no character and typed characters from
//   128 are refused.
// - ttMac: bytes below 128 are themselves; bytes from 128 go through the fixed Macintosh Roman
//   to ANSI permutation (and back through its exact inverse).
// - ttEBCDIC: the 92 characters of code page 037 the editor knows; every other byte has no
//   character, and "&" is typed as 0x50.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <array>

enum class TTranslationType { ttAnsi, ttDos8, ttASCII, ttMac, ttEBCDIC };

// The character a byte shows in the character column: the translation's character, or maskChar
// when it has none or when it is a control (below 32, DEL, and the C1 controls and private-use
// characters the byte tables give bytes a code page leaves undefined).
QChar HexDisplayChar(TTranslationType translation, unsigned char byte, QChar maskChar = u'.');

// The byte a typed character stands for under the translation; -1 when it has none (the key is
// refused).
int HexInputByte(TTranslationType translation, QChar character);

// The ANSI byte of a character (working code page); -1 when the code page has none.
int HexAnsiByte(QChar character);

// The bytes a search text stands for: its ANSI bytes, or, when translate is set, its bytes in
// the translation's encoding (OEM for ttDos8 and ttASCII, the ANSI-to-Mac table from 128 for
// ttMac, the EBCDIC table for ttEBCDIC). Empty when a character has no byte there: such a text
// cannot occur in the document (a stand-in byte such as '?' or 0 would find wrong matches).
QByteArray HexSearchBytes(TTranslationType translation, const QString& text, bool translate);

// The lower-case form of an ANSI byte by the working code page's rules (CharLowerBuffA).
unsigned char HexLowerAnsi(unsigned char byte);
// Every byte's lower-case form in the translation's encoding: the byte's character lower-cased
// and turned back into a byte (the byte itself when either step has no answer). Case-blind
// search folds both the pattern and the document through it; for ttAnsi it is HexLowerAnsi.
std::array<unsigned char, 256> HexFoldTable(TTranslationType translation);

// The table from Macintosh Roman bytes 0x80..0xFF to ANSI codes, and the EBCDIC byte to ANSI
// character table (0: no character). For tests and the translation code.
unsigned char MacToAnsi(unsigned char byte);
unsigned char AnsiToMac(unsigned char byte);
unsigned char EbcdicToAnsi(unsigned char byte);
unsigned char AnsiToEbcdic(unsigned char byte);

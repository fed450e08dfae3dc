#pragma once

// Text encodings, charsets and line breaks: detection, the tests that decide whether a file
// opens as text or as hex, and line-break conversion.
//
// Editor text is UTF-8 bytes. The editor control keeps whatever bytes it is given, invalid
// sequences included, and line breaks stay in the text exactly as the file had them: the page's
// line-break style is only detected, and used for new lines and the convert command.

#include "documents/uCharsetIndex.h"
#include "platform/uLineBreakStyle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

enum TTextEncoding { teUTF8 = 0, teUTF16LE = 1, teUTF16BE = 2, teAnsi = 3 };

// Charset indices (uCharsetIndex.h): 0 "Windows" (the working code page), 1 "DOS" (the OEM code
// page), 2 to 8 the charsets of the recoding tables, 9 "UTF-8", 10 "UTF-16", 11 upwards the More
// charsets.
constexpr int cCharsetWindows = 0;
constexpr int cCharsetDos = 1;
constexpr int cCharsetUTF8 = 9;
constexpr int cCharsetUTF16 = 10;
// The eleven of the charset menu itself.
constexpr int cCharsetCount = 11;

// The caption of a charset in the charset menu (or its More submenu) and the status bar; empty
// for a number outside the index.
QString CharsetCaption(int charset);
// The charset a load in this encoding gives: 9 for UTF-8, 10 for UTF-16, 0 for 8-bit text.
int CharsetOfEncoding(TTextEncoding encoding);
// "DOS", "Unix", "Mac".
QString LineBreakStyleCaption(TLineBreakStyle style);
// The bytes of one line break in a style.
QByteArrayView LineBreakBytes(TLineBreakStyle style);

constexpr QByteArrayView cUTF8Bom("\xEF\xBB\xBF", 3);
constexpr QByteArrayView cUTF16LEBom("\xFF\xFE", 2);
constexpr QByteArrayView cUTF16BEBom("\xFE\xFF", 2);

// The length of the well-formed UTF-8 sequence at p (1 for ASCII), 0 when the bytes there are not
// well-formed UTF-8, or -1 when they are the well-formed start of a sequence that `available`
// bytes cut short. Surrogates, overlong forms and code points above U+10FFFF are not well-formed.
int UTF8SequenceLength(const unsigned char* p, qsizetype available);

// Detection looks at this many bytes at most.
constexpr qsizetype cDetectWindow = 8192;

// The encoding of bytes read from a file. UTF-8 needs a byte order mark, or four multi-byte
// sequences in the first 8192 bytes with a byte to spare and no malformed byte before them (pure
// ASCII stays 8-bit); UTF-16 needs its byte order mark; everything else is teAnsi.
TTextEncoding DetectEncoding(QByteArrayView bytes);
// The same from the device's current position, which is left unchanged.
TTextEncoding DetectEncoding(QIODevice& device);

enum class TUTF16Order { None, LittleEndian, BigEndian };

struct TUTF16Guess {
    TUTF16Order order = TUTF16Order::None;
    bool bom = false;
    // A byte order mark, or zero bytes where UTF-16 text has them. Without it the yes rests on
    // the spread of byte values alone: good enough to open the file as text, not to load it as
    // UTF-16.
    bool strong = false;
};

// The UTF-16 test on the first 1024 bytes of a file of fileSize bytes (see uCharset.cpp for the
// rules). A yes says which byte order, and whether a byte order mark was found.
TUTF16Guess GuessUTF16(QByteArrayView head, qint64 fileSize);

// The file-kind tests that choose a text page or a hex page. The file forms read only the bytes
// they need; a file that cannot be read answers no.
constexpr qsizetype cUTF16TestBytes = 1024;
constexpr qsizetype cBinaryTestBytes = 100;
bool IsUTF16Text(QByteArrayView head, qint64 fileSize);
bool IsUTF16TextFile(const QString& fileName, TUTF16Order* order = nullptr);
bool StartsWithUTF8BOM(QByteArrayView bytes);
bool FileStartsWithUTF8BOM(const QString& fileName);
// head: the first 100 bytes, fewer when the file is shorter.
bool IsBinary(QByteArrayView head);
bool IsBinaryFile(const QString& fileName);

struct TDetectedEncoding {
    TTextEncoding encoding = teAnsi;
    bool bom = false;
};

// Whether a file that is valid UTF-8 opens as UTF-8: on a system whose locale encoding is UTF-8,
// unless the working code page is forced (TESSARY_CODEPAGE).
bool ValidUtf8OpensAsUtf8();

// The encoding a file is loaded in: DetectEncoding, except that
// - a file the UTF-16 test takes for UTF-16 without a byte order mark, on strong evidence, loads
//   as UTF-16 in the order it found (and saves back without a mark) where DetectEncoding alone
//   would show it as 8-bit text;
// - with validUtf8 (ValidUtf8OpensAsUtf8()), a file whose examined bytes are well-formed UTF-8,
//   plain ASCII and the empty file included, is UTF-8 without a byte order mark. A sequence cut
//   off by the end of the examined bytes counts when the file goes on.
// head: the first 8192 bytes.
TDetectedEncoding DetectFileEncoding(QByteArrayView head, qint64 fileSize,
                                     bool validUtf8 = ValidUtf8OpensAsUtf8());

// Collects the line breaks of text fed in pieces. CR and no LF is lbMac, LF and no CR is lbUnix,
// both is lbDos; text without any break takes the platform's style, lbUnix.
class TLineBreakScanner
{
public:
    void Feed(QByteArrayView text);
    TLineBreakStyle Style() const;

private:
    bool m_sawCR = false;
    bool m_sawLF = false;
};

TLineBreakStyle DetectLineBreakStyle(QByteArrayView text);

// Every line break as the editor counts them (CR LF, a lone CR, a lone LF; LF CR is two breaks)
// made one of the style.
QByteArray ConvertLineBreaksTo(QByteArrayView text, TLineBreakStyle style);
// Whether the text has a line break of another style than the one given.
bool HasLineBreaksOtherThan(QByteArrayView text, TLineBreakStyle style);

// Kind 1 makes every break CR LF and kind 2 every break LF, where a CR LF pair, an LF CR pair, a
// lone CR and a lone LF each count as one break; kind 3 replaces every CR LF by CR. Other kinds
// return the text unchanged. Works on UTF-8 (or any ASCII-compatible) bytes.
QByteArray ConvertLineBreaks(QByteArrayView text, int kind);

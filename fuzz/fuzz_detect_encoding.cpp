// Feeds arbitrary bytes to the encoding detection, the file-kind tests and the line-break
// functions, and checks what they promise: the device form of the detection agrees with the
// buffer form and leaves the position alone, and the converted line breaks are all of one kind.

#include "documents/uCharset.h"
#include "documents/uCharsetFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const TTextEncoding encoding = DetectEncoding(bytes);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (DetectEncoding(buffer) != encoding || buffer.pos() != 0)
        abort();

    const TUTF16Guess guess = GuessUTF16(bytes, bytes.size());
    if (guess.bom && guess.order == TUTF16Order::None)
        abort();
    if (IsUTF16Text(bytes, bytes.size()) != (guess.order != TUTF16Order::None))
        abort();
    IsBinary(bytes);
    if (StartsWithUTF8BOM(bytes) && encoding != teUTF8)
        abort();
    const TDetectedEncoding detected = DetectFileEncoding(bytes, bytes.size());
    if (detected.bom && detected.encoding == teAnsi)
        abort();

    TLoadedText loaded;
    if (!LoadText(buffer, loaded))
        abort();

    DetectLineBreakStyle(bytes);
    const QByteArray dos = ConvertLineBreaks(bytes, 1);
    const QByteArray unix = ConvertLineBreaks(bytes, 2);
    const QByteArray mac = ConvertLineBreaks(bytes, 3);
    if (unix.contains('\r') || mac.count('\n') != bytes.count('\n') - bytes.count("\r\n"))
        abort();
    if (dos.count('\r') != dos.count('\n') || dos.count("\r\n") != dos.count('\n'))
        abort();
    if (unix.count('\n') != dos.count('\n') || ConvertLineBreaks(dos, 2) != unix)
        abort();
    return 0;
}

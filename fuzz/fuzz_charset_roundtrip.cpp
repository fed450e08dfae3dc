// Decodes arbitrary bytes in every encoding and charset and encodes the text back: whatever
// decodes losslessly must come back byte for byte, in one piece or fed in blocks. Arbitrary text
// that encodes must decode to itself. The byte recoding and the charset switch must not fail.
// The first two input bytes pick the working code page, the encoding, the charset and a block
// size.

#include "documents/uCharsetCodec.h"
#include "documents/uCharsetState.h"
#include "documents/uCharsetStream.h"

#include <cstdint>
#include <cstdlib>

namespace
{

const char* const cCodePages[] = {"1252", "1251", "1250", "1253", "1255", "1256", "874", "936"};

QByteArray Feed(QByteArrayView bytes, qsizetype block, TTextDecoder& decoder)
{
    QByteArray text;
    for (qsizetype at = 0; at < bytes.size(); at += block)
        decoder.Feed(bytes.sliced(at, qMin(block, bytes.size() - at)), text);
    decoder.Finish(text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t choice = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    qputenv("TESSARY_CODEPAGE", cCodePages[choice & 7]);
    qunsetenv("TESSARY_OEMCODEPAGE");
    const TTextEncoding encoding = TTextEncoding((choice >> 3) & 3);
    const int charset = encoding == teAnsi ? data[1] % 10 : (encoding == teUTF8 ? 9 : 10);
    const qsizetype block = 1 + data[1] / 10;

    // Bytes -> text -> bytes.
    const TDecodedText whole = DecodeText(bytes, encoding, charset);
    TTextDecoder decoder(encoding, charset);
    if (Feed(bytes, block, decoder) != whole.text || decoder.Lossless() != whole.lossless)
        abort();
    if (whole.lossless) {
        const TEncodedText back = EncodeText(whole.text, encoding, charset, whole.bom);
        if (!back.Ok() || back.bytes != bytes)
            abort();
    }

    // Text -> bytes -> text.
    const TEncodedText encoded = EncodeText(bytes, encoding, charset, false);
    if (encoded.Ok()) {
        const TDecodedText again = DecodeText(encoded.bytes, encoding, charset);
        const bool bomLike = encoding != teAnsi && again.bom; // text starting with U+FEFF
        if (!bomLike && (!again.lossless || again.text != bytes))
            abort();
    } else if (FirstUnrepresentable(bytes, encoding, charset) != encoded.unrepresentableOffset) {
        abort();
    }

    Recode(bytes, choice % 11, (choice / 11) % 11);
    TCharsetState state;
    QByteArray text = whole.text;
    for (int n : {2, 1, 0, 9, 10, charset}) {
        if (const auto next = state.SetCharset(n, text))
            text = *next;
    }
    return 0;
}

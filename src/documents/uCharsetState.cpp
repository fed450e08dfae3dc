#include "documents/uCharsetState.h"

#include "documents/uCharsetCodec.h"
#include "documents/uCharsetStream.h"

namespace
{

// The 8-bit reading of a charset: charset 10 reads bytes like charset 0, 9 passes UTF-8.
int ByteCharset(int charset)
{
    return charset == cCharsetUTF16 ? cCharsetWindows : charset;
}

} // namespace

void TCharsetState::SetLoaded(TTextEncoding encoding, int charset, bool bom)
{
    m_encoding = encoding;
    m_charset = charset;
    m_bom = encoding != teAnsi && bom;
    ClearSnapshot();
}

void TCharsetState::SetUTF8(bool utf8WithoutBom)
{
    m_encoding = teUTF8;
    m_charset = cCharsetUTF8;
    m_bom = !utf8WithoutBom;
    ClearSnapshot();
}

void TCharsetState::SetWriting(const TCharsetWriting& writing)
{
    m_encoding = writing.Encoding;
    m_charset = writing.Charset;
    m_bom = writing.Encoding != teAnsi && writing.Bom;
    ClearSnapshot();
}

void TCharsetState::ClearSnapshot()
{
    m_snapshot.clear();
    m_snapshotCharset = m_charset;
    m_hasSnapshot = false;
}

TCharsetSwitch TCharsetState::SetCharset(int n, QByteArrayView currentText, bool utf8WithoutBom)
{
    if (!IsCharsetReadable(n))
        return {true, {}};
    const TCharsetState before = *this;
    const TTextEncoding encoding = m_encoding;
    const bool bom = m_bom;
    if ((n == cCharsetWindows || MoreCharset(n)) && m_encoding != teAnsi) {
        m_encoding = teAnsi;
        m_bom = false;
    } else if (n == cCharsetUTF8 && m_encoding != teUTF8) {
        m_encoding = teUTF8;
        m_bom = !utf8WithoutBom;
    } else if (n == cCharsetUTF16 && m_encoding != teUTF16LE && m_encoding != teUTF16BE) {
        m_encoding = teUTF16LE;
        m_bom = true;
    }
    if (n == m_charset)
        return {};
    const int from = m_charset;
    m_charset = n;
    if (currentText.isEmpty())
        return {};
    if (!m_hasSnapshot) {
        const TEncodedText bytes = EncodeText(currentText, teAnsi, ByteCharset(from));
        m_snapshotCharset = bytes.Ok() ? ByteCharset(from) : cCharsetUTF8;
        m_snapshot = bytes.Ok() ? bytes.bytes : currentText.toByteArray();
        m_snapshotFrom = from;
        m_snapshotEncoding = encoding;
        m_snapshotBom = bom;
        m_hasSnapshot = true;
    }
    // Back in the charset the snapshot was taken in, the page is as it was then: the text it was
    // taken from (also when the snapshot had to keep UTF-8 bytes), and the encoding and byte order
    // mark that write the file's bytes again.
    int reading = ByteCharset(n);
    if (n == m_snapshotFrom) {
        reading = m_snapshotCharset;
        m_encoding = m_snapshotEncoding;
        m_bom = m_snapshotBom;
    }
    TDecodedText text = DecodeText(m_snapshot, teAnsi, reading);
    // A reading that could not give the bytes back would change the file on the next save.
    if (!text.lossless) {
        *this = before;
        return {true, {}};
    }
    return {false, std::move(text.text)};
}

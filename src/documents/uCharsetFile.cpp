/*
 * Reads a device in blocks through TTextDecoder into UTF-8 editor text, and writes text back in
 * blocks through TTextEncoder. The encoding comes from DetectFileEncoding on a peeked window.
 * LoadText may decode twice: a UTF-16 guess without a byte order mark that loses bytes is read
 * again from the start as 8-bit text. WriteText writes each block as soon as it is encoded, so a
 * failure can leave part of the output on the device.
 */
#include "documents/uCharsetFile.h"

#include "documents/uCharsetStream.h"

#include <QFile>
#include <QIODevice>

namespace
{

bool Decode(QIODevice& device, TTextEncoding encoding, qint64 expected, TLoadedText& loaded,
            QString* error)
{
    TTextDecoder decoder(encoding, cCharsetWindows);
    loaded.text.clear();
    // For 8-bit text the reserve adds an eighth: an expected 8000 bytes reserve 9000.
    if (expected > 0)
        loaded.text.reserve(encoding == teAnsi ? expected + expected / 8 : expected);
    // A small file needs no 16 MB block; one byte more than expected finds the end at once.
    const qint64 blockSize =
        expected < 0 ? qint64(1) << 20 : qBound<qint64>(4096, expected + 1, cTextBlockSize);
    QByteArray block;
    for (;;) {
        // Resized on every pass. With expected 100 a block is 4096 bytes, with 10000 it is 10001,
        // and with an unknown size it is 1 MB.
        block.resize(blockSize);
        const qint64 got = device.read(block.data(), block.size());
        if (got < 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        // A read of zero ends the input; Finish then flushes what the decoder still holds.
        if (got == 0)
            break;
        decoder.Feed(QByteArrayView(block).first(got), loaded.text);
    }
    decoder.Finish(loaded.text);
    loaded.encoding = encoding;
    loaded.charset = CharsetOfEncoding(encoding);
    loaded.bom = decoder.HadBom();
    loaded.lineBreaks = decoder.LineBreakStyle();
    loaded.lossless = decoder.Lossless();
    loaded.lossOffset = decoder.FirstLossOffset();
    return true;
}

} // namespace

bool LoadText(QIODevice& device, TLoadedText& loaded, QString* error)
{
    const qint64 start = device.pos();
    // A sequential device gets size -1, which DetectFileEncoding receives as 0 and Decode as
    // unknown.
    const qint64 size = device.isSequential() ? -1 : device.size() - start;
    const TDetectedEncoding detected =
        DetectFileEncoding(device.peek(cDetectWindow), size < 0 ? 0 : size);
    if (!Decode(device, detected.encoding, size, loaded, error))
        return false;
    // Without a byte order mark, UTF-16 was only a guess: 8-bit text loses nothing.
    const bool guessed =
        detected.encoding != teAnsi && detected.encoding != teUTF8 && !detected.bom;
    // Rereading needs a seek back to start, so a sequential device keeps the lossy UTF-16 result.
    if (guessed && !loaded.lossless && !device.isSequential() && device.seek(start))
        return Decode(device, teAnsi, size, loaded, error);
    return true;
}

bool LoadTextFile(const QString& fileName, TLoadedText& loaded, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return LoadText(file, loaded, error);
}

// The do loop feeds the encoder at least once, even for empty text. A refusal during Feed or
// Finish returns before that block is written.
bool WriteText(QIODevice& device, QByteArrayView text, TTextEncoding encoding, int charset,
               bool writeBom, qint64* unrepresentable, QString* error)
{
    TTextEncoder encoder(encoding, charset, writeBom);
    QByteArray bytes;
    auto flush = [&] {
        if (device.write(bytes) != bytes.size()) {
            if (error)
                *error = device.errorString();
            return false;
        }
        bytes.clear();
        return true;
    };
    auto refuse = [&] {
        if (unrepresentable)
            *unrepresentable = encoder.UnrepresentableOffset();
        return false;
    };
    qsizetype at = 0;
    do {
        const qsizetype length = qMin<qsizetype>(cTextBlockSize, text.size() - at);
        if (!encoder.Feed(text.sliced(at, length), bytes))
            return refuse();
        if (!flush())
            return false;
        at += length;
    } while (at < text.size());
    if (!encoder.Finish(bytes))
        return refuse();
    return flush();
}

/*
 * Computes CRC-32 checksums of byte ranges and of whole files, and formats them as text. FileCrc32
 * chains each block it reads through Crc32, so its result equals one Crc32 call over all the
 * file's bytes.
 */
#include "documents/uChecksum.h"

#include <QByteArray>
#include <QFile>
#include <isa-l/crc.h>

quint32 Crc32(QByteArrayView bytes, quint32 crc)
{
    // crc32_gzip_refl takes and returns the CRC with zlib's pre- and post-inversion applied, so
    // calls chain like zlib's crc32.
    return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes.data()),
                           quint64(bytes.size()));
}

std::optional<quint32> FileCrc32(const QString& fileName, QString* error)
{
    // 4 MiB per read (4 << 20 = 4,194,304 bytes); the buffer is allocated once and reused, left
    // uninitialized because each read overwrites the part that is used.
    constexpr qint64 cBlock = qint64(4) << 20;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray block(cBlock, Qt::Uninitialized);
    quint32 crc = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), cBlock);
        if (got < 0) {
            if (error)
                *error = file.errorString();
            return std::nullopt;
        }
        // End of file. An empty file returns 0, the CRC of no bytes.
        if (got == 0)
            return crc;
        crc = Crc32(QByteArrayView(block).first(got), crc);
    }
}

QString ChecksumText(quint32 crc)
{
    // Width 8 with '0' fill keeps leading zeros: 0x1A2B gives "$00001A2B". toUpper changes only
    // the hexadecimal letters.
    return QStringLiteral("$%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString FileChecksumText(const QString& fileName)
{
    const std::optional<quint32> crc = FileCrc32(fileName);
    return crc ? ChecksumText(*crc) : QString();
}

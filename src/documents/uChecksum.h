#pragma once

// The standard CRC-32 (the one of zlib's crc32, gzip and PNG) and the checksum text of a file.

#include <QByteArrayView>
#include <QString>
#include <optional>

// Continues a CRC-32 over more bytes; start with 0.
quint32 Crc32(QByteArrayView bytes, quint32 crc = 0);
// The CRC-32 of a file's bytes, read in large blocks; nothing when the file cannot be read.
std::optional<quint32> FileCrc32(const QString& fileName, QString* error = nullptr);
// "$" followed by the eight upper-case hexadecimal digits of a CRC-32.
QString ChecksumText(quint32 crc);
// The checksum text of a file; empty when the file cannot be read.
QString FileChecksumText(const QString& fileName);

#pragma once

// Reading a text file into editor text and writing editor text to a file, in blocks.

#include "documents/uCharset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Files are read and written in blocks of this size.
constexpr qint64 cTextBlockSize = qint64(16) << 20;

struct TLoadedText {
    QByteArray text; // UTF-8, line breaks as the file had them
    TTextEncoding encoding = teAnsi;
    int charset = cCharsetWindows; // 0 for teAnsi, 9 for teUTF8, 10 for UTF-16
    bool bom = false; // the file had a byte order mark; an unedited save writes it again
    TLineBreakStyle lineBreaks = lbUnix;
    // False when some bytes cannot come back on save (UTF-16 with an odd trailing byte or an
    // unpaired surrogate): the page should stay read-only. lossOffset is the first such byte.
    bool lossless = true;
    qint64 lossOffset = -1;
};

// Reads the device from its position to the end. The encoding is DetectFileEncoding's; a file
// taken for UTF-16 without a byte order mark that does not decode losslessly is read as 8-bit
// text instead. False (with *error) when the device cannot be read.
bool LoadText(QIODevice& device, TLoadedText& loaded, QString* error = nullptr);
bool LoadTextFile(const QString& fileName, TLoadedText& loaded, QString* error = nullptr);

// Writes text in an encoding and charset. Nothing is substituted: when a character cannot be
// written, the write stops, *unrepresentable gets its text offset and the result is false, so
// the caller must discard what was written (call FirstUnrepresentable first to ask the user
// before writing anything). False with *error when the device fails.
bool WriteText(QIODevice& device, QByteArrayView text, TTextEncoding encoding, int charset,
               bool writeBom, qint64* unrepresentable = nullptr, QString* error = nullptr);

/*
 * Builds the texts the insert commands put at the caret and the line number Go to Line moves to.
 * The functions share no state. BytesAsText decodes bytes as UTF-8 when that succeeds, else byte
 * by byte through CharsetTable(0), else with the local 8-bit encoding. FileTextToInsert reads a
 * whole file and passes its bytes to BytesAsText.
 */
#include "texttools/uInsertCommands.h"

#include "documents/uCharset.h"
#include "documents/uCharsetCodec.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>

QString DateTimeText(const QDateTime& time)
{
    const QLocale locale;
    const QString date = locale.toString(time.date(), QLocale::ShortFormat);
    // Only an exact 00:00:00.000 drops the time part, since QTime comparison includes
    // milliseconds; one millisecond past midnight still shows the time.
    if (time.time() == QTime(0, 0))
        return date;
    return date + u' ' + locale.toString(time.time(), QLocale::LongFormat);
}

QString GuidText(const QUuid& id)
{
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}

QString HtmlColorText(int red, int green, int blue)
{
    // Masking with 0xFF keeps each component to two digits: 256 becomes "00" and -1 becomes "FF".
    return QStringLiteral("#%1%2%3")
        .arg(red & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(green & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(blue & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString BytesAsText(QByteArrayView bytes)
{
    if (StartsWithUTF8BOM(bytes))
        bytes = bytes.sliced(cUTF8Bom.size());
    // A stateless decoder converts the whole view in one call, so an incomplete sequence at the
    // end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // One bad sequence anywhere sends the whole text to the single-byte path, so a file is never
    // partly UTF-8 and partly code page.
    if (!utf8.hasError())
        return text;
    if (const TByteCharset* charset = CharsetTable(0)) {
        text.clear();
        text.reserve(bytes.size());
        // Exactly one character per byte, so the text is as long as the byte count.
        for (const char byte : bytes)
            text.append(QChar(charset->Char(uchar(byte))));
        return text;
    }
    return QString::fromLocal8Bit(bytes);
}

std::optional<QString> FileTextToInsert(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also fails, and any bytes read are discarded.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return BytesAsText(bytes);
}

int GotoLineNumber(const QString& text, int currentLine, int lineCount)
{
    bool ok = false;
    // Reading as a long long lets a number beyond int clamp instead of failing: "99999999999" with
    // 500 lines gives 500, "0" or "-5" gives 1, "abc" gives currentLine. std::max keeps the upper
    // bound at least 1, so an empty document still gives 1.
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    const qlonglong line = ok ? number : currentLine;
    return int(std::clamp<qlonglong>(line, 1, std::max(lineCount, 1)));
}

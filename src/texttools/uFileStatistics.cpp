/*
 * Implements the counting, formatting and permission helpers of the File Statistics dialog on top
 * of QLocale and POSIX stat and chmod.
 */
#include "texttools/uFileStatistics.h"

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace
{

bool IsSeparator(char32_t c)
{
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '(':
    case ')':
    case '*':
    case ',':
    case '.':
    case ':':
    case '?':
    case '[':
    case ']':
    case '^':
        return true;
    default:
        return false;
    }
}

QString OneDecimal(double value)
{
    return QLocale().toString(value, 'f', 1);
}

} // namespace

qint64 CountWords(QStringView text)
{
    qint64 words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool separator = IsSeparator(c.unicode());
        // A word starts at each non-separator that follows a separator or the start of the text,
        // so "a, b." counts 2.
        words += !separator && !inWord;
        inWord = !separator;
    }
    return words;
}

qint64 CountLetters(QStringView text)
{
    qint64 letters = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A low surrogate is skipped so that a surrogate pair counts once; punctuation counts as a
        // letter.
        letters += u != '\t' && u != '\n' && u != '\r' && u != ' ' && !c.isLowSurrogate();
    }
    return letters;
}

QString FormatSize(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("n.a.");
    if (bytes == 0)
        return QStringLiteral("0 Byte");
    QString text;
    // Below 1 MiB the value is shown in KB, so 512 bytes read "0.5 KB"; 0x40000000 is 1 GiB.
    if (bytes < 0x100000) {
        text = OneDecimal(double(bytes) / 1024) + QStringLiteral(" KB");
    } else if (bytes < 0x40000000) {
        const double megabytes = double(bytes) / 0x100000;
        // Rounding decides the form: 10,475,000 bytes is about 9.99 MB, which rounds to 10 and so
        // reads "10 MB" rather than "10.0 MB".
        const double whole = std::nearbyint(megabytes);
        text = whole >= 10 ? QLocale().toString(qint64(whole)) + QStringLiteral(" MB")
                           : OneDecimal(megabytes) + QStringLiteral(" MB");
    } else {
        text = QLocale().toString(qint64(std::nearbyint(double(bytes) / 0x40000000))) +
               QStringLiteral(" GB");
    }
    // "12,0 KB" reads "12 KB"; with a decimal point the ".0" stays.
    if (text.size() >= 5 && text[text.size() - 4] == u'0' && text[text.size() - 5] == u',')
        text.remove(text.size() - 5, 2);
    return text;
}

qint64 TransferSeconds(qint64 bytes, qint64 bitsPerSecond)
{
    const qint64 bytesPerSecond = bitsPerSecond / 8;
    // Both divisions are integer: 100 bits per second give 12 bytes per second, and 30 bytes then
    // take 2 seconds.
    return bytesPerSecond > 0 ? bytes / bytesPerSecond : 0;
}

QString FormatFileTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return QLocale().toString(time.toLocalTime(), QStringLiteral("dddd, dd. MMMM, yyyy HH:mm:ss"));
}

QString FormatCount(qint64 count)
{
    return QLocale().toString(count);
}

bool IsFileReadOnly(const QString& fileName)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return false;
    return (status.st_mode & S_IWUSR) == 0;
}

bool SetFileReadOnly(const QString& fileName, bool readOnly, QString* error)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat status {
    };
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits from st_mode before chmod. errno comes from whichever of stat or chmod failed.
    if (::stat(name.constData(), &status) != 0 ||
        ::chmod(name.constData(), readOnly ? status.st_mode & ~S_IWUSR & 07777
                                           : (status.st_mode | S_IWUSR) & 07777) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

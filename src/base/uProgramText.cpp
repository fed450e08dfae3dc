/*
 * Reads and writes the program's own text files. Bytes are decoded as UTF-8 when they are valid
 * UTF-8, and otherwise in an 8-bit code page. That code page comes from the TESSARY_CODEPAGE
 * environment variable or, failing that, from the locale's language. WorkingCodePage picks the
 * number, CodePageName turns it into a converter name, and DecodeCodePage decodes with that name.
 * Writing always produces UTF-8 through QSaveFile, so files this code writes are read back on the
 * UTF-8 path.
 */
#include "base/uProgramText.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <langinfo.h>

namespace
{
int ForcedCodePage()
{
    bool ok = false;
    // The variable is read again on every call. Unset or non-numeric values fail toInt, and zero
    // or negative numbers also count as not forced, so "abc", "0" and "-5" all give 0.
    const int number = qEnvironmentVariable("TESSARY_CODEPAGE").toInt(&ok);
    return ok && number > 0 ? number : 0;
}
} // namespace

bool WorkingCodePageForced()
{
    return ForcedCodePage() > 0;
}

bool LocaleIsUTF8()
{
    // The C library's view of LC_CTYPE, which the application object set from the environment.
    const QByteArray codeset(nl_langinfo(CODESET));
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           codeset.compare("utf8", Qt::CaseInsensitive) == 0;
}

int WorkingCodePage()
{
    // A forced number is not checked against the language table, so 866 reaches CodePageName's
    // default branch and becomes "IBM866".
    if (const int forced = ForcedCodePage())
        return forced;
    switch (QLocale().language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Belarusian:
    case QLocale::Serbian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
        return 1251;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
        return 1250;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return 1254;
    case QLocale::Hebrew:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        // Traditional Han script gives 950; any other script, simplified or unspecified, gives
        // 936.
        return QLocale().script() == QLocale::TraditionalHanScript ? 950 : 936;
    default:
        return 1252;
    }
}

QString CodePageName(int codePage)
{
    switch (codePage) {
    case 874:
        return QStringLiteral("windows-874");
    case 932:
        return QStringLiteral("Shift_JIS");
    case 936:
        return QStringLiteral("GBK");
    case 949:
        return QStringLiteral("EUC-KR");
    case 950:
        return QStringLiteral("Big5");
    default:
        // Numbers below 1000 get the IBM prefix (866 becomes "IBM866"), the rest the windows
        // prefix (1251 becomes "windows-1251").
        return codePage < 1000 ? QStringLiteral("IBM%1").arg(codePage)
                               : QStringLiteral("windows-%1").arg(codePage);
    }
}

QString WorkingCodePageName()
{
    return CodePageName(WorkingCodePage());
}

QString DecodeCodePage(const QByteArray& bytes, const QString& codePageName)
{
    // With an unknown name the Latin-1 fallback maps each byte to the code point of the same
    // value, so no byte is dropped.
    QStringDecoder decoder(codePageName.toLatin1().constData());
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString DecodeProgramText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    // The byte order mark is removed before either decoding, so the code-page fallback never sees
    // it either.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(view);
    // A single invalid sequence anywhere sends the whole buffer to the code page; the two
    // decodings are never mixed.
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(view.toByteArray(), WorkingCodePageName());
}

QStringList ReadProgramTextLines(const QString& path, bool* ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (ok)
        *ok = file.error() == QFileDevice::NoError;
    // Splitting at LF and then chopping CR handles both line ends: "a\r\nb\n" splits to "a\r",
    // "b", "" and ends as "a", "b". An empty file splits to one empty item, which is removed,
    // giving no lines.
    QStringList lines = DecodeProgramText(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

bool WriteProgramTextLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    // Every line, the last included, gets an LF. The reader drops the resulting empty final item,
    // so writing and reading the same list round-trips.
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    // On a short write, cancelWriting keeps the existing target file untouched instead of
    // committing a truncated one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

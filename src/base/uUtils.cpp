#include "base/uUtils.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace
{

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString FileErrorText(const QString& action, const QString& fileName, const QFile& file)
{
    return QStringLiteral("Cannot %1 file \"%2\": %3").arg(action, fileName, file.errorString());
}

} // namespace

QString ExpandEscapes(const QString& text)
{
    // A code that produces a backslash makes it start a new sequence with the next input character,
    // exactly as if it had stood in the text: pendingBackslash carries it into the next round.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype j = 0;
    bool pendingBackslash = false;
    while (true) {
        if (!pendingBackslash) {
            if (j >= n)
                break;
            if (text[j] != QLatin1Char('\\')) {
                out += text[j++];
                continue;
            }
            ++j;
        }
        pendingBackslash = false;
        if (j >= n) {
            // A backslash in the last position is never examined.
            out += QLatin1Char('\\');
            break;
        }
        const QChar c = text[j];
        switch (c.unicode()) {
        case 'a':
            out += QChar(7);
            break;
        case 'b':
            out += QChar(8);
            break;
        case 'f':
            out += QChar(10); // a line feed, not a form feed: user texts rely on it
            break;
        case 'n':
            out += QStringLiteral("\r\n");
            break;
        case 'r':
            out += QChar(13);
            break;
        case 's':
            out += QLatin1Char(' ');
            break;
        case 't':
            out += QChar(9);
            break;
        case 'v':
            out += QChar(11);
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            if (IsAsciiDigit(c)) {
                int value = 0;
                qsizetype digits = 0;
                while (digits < 3 && j + digits < n && IsAsciiDigit(text[j + digits])) {
                    value = value * 10 + (text[j + digits].unicode() - '0');
                    ++digits;
                }
                if (value <= 255) {
                    j += digits;
                    if (value == '\\')
                        pendingBackslash = true;
                    else
                        out += QChar(value);
                }
                // Above 255 the backslash is dropped and the digits are copied as plain text.
                continue;
            }
            out += c; // unknown sequence: the backslash is dropped
            break;
        }
        ++j;
    }
    return out;
}

bool IsWholeNumber(const QString& text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')))
        start = 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
    }
    return true;
}

QByteArray ReadFilePrefix(const QString& fileName, qint64 limit)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(FileErrorText(QStringLiteral("open"), fileName, file).toStdString());
    // A limit beyond the end must not size a buffer: read the whole file instead.
    const bool whole = limit <= 0 || (!file.isSequential() && limit >= file.size());
    QByteArray bytes = whole ? file.readAll() : file.read(limit);
    if (file.error() != QFileDevice::NoError)
        throw EFileError(FileErrorText(QStringLiteral("read"), fileName, file).toStdString());
    return bytes;
}

QString FormatSize(qint64 bytes, const QLocale& locale)
{
    if (bytes < 0)
        return QStringLiteral("n.a.");
    if (bytes == 0)
        return QStringLiteral("0 Byte");
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // std::nearbyint in the default rounding mode rounds ties to even (9.5 -> 10, 10.5 -> 10).
    QString result;
    if (bytes < 0x100000) {
        result = grouped.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    } else if (bytes < 0x40000000) {
        const double megabytes = double(bytes) / 1048576.0;
        const double rounded = std::nearbyint(megabytes);
        if (rounded >= 10)
            result = plain.toString(qint64(rounded)) + QStringLiteral(" MB");
        else
            result = grouped.toString(megabytes, 'f', 1) + QStringLiteral(" MB");
    } else {
        result = plain.toString(qint64(std::nearbyint(double(bytes) / 1073741824.0))) +
                 QStringLiteral(" GB");
    }
    const qsizetype size = result.size();
    if (size >= 5 && result[size - 4] == QLatin1Char('0') && result[size - 5] == QLatin1Char(','))
        result.remove(size - 5, 2);
    return result;
}

QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement,
                    int flags)
{
    if (text.isEmpty() || pattern.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = text;
    if (flags & rfReplaceAll)
        return result.replace(pattern, replacement, cs);
    const qsizetype at = result.indexOf(pattern, 0, cs);
    if (at >= 0)
        result.replace(at, pattern.size(), replacement);
    return result;
}

QString ReplaceAllRepeat(const QString& text, const QString& pattern, const QString& replacement)
{
    if (pattern.isEmpty())
        return text;
    if (replacement.contains(pattern))
        return ReplaceText(text, pattern, replacement, rfReplaceAll);
    QString result = text;
    // Nothing before the last replacement can match again except through characters of the
    // replacement, so the search restarts just far enough back to see those.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = result.indexOf(pattern, from);
        if (at < 0)
            break;
        result.replace(at, pattern.size(), replacement);
        from = qMax<qsizetype>(0, at - pattern.size() + 1);
    }
    return result;
}

void WriteFileBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(FileErrorText(QStringLiteral("create"), fileName, file).toStdString());
    if (!bytes.isEmpty() && file.write(bytes) != bytes.size())
        throw EFileError(FileErrorText(QStringLiteral("write"), fileName, file).toStdString());
    if (!file.flush())
        throw EFileError(FileErrorText(QStringLiteral("write"), fileName, file).toStdString());
}

qint64 GetFileSize(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.isFile() ? info.size() : 0;
}

quint32 HexToNumber(const QString& text)
{
    quint32 value = 0;
    const qsizetype count = qMin<qsizetype>(8, text.size());
    for (qsizetype distance = 0; distance < count; ++distance) {
        const char16_t c = text[text.size() - 1 - distance].unicode();
        quint32 digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        value += digit << (4 * distance);
    }
    return value;
}

QString ReadStoredString(TRegistry::TRootKey root, const QString& keyPath, const QString& valueName)
{
    TRegistry registry;
    registry.SetRootKey(root);
    if (!registry.OpenKey(keyPath, true))
        return {};
    QString value;
    try {
        value = registry.ReadString(valueName);
    } catch (const ERegistryError&) {
        // a value of another type reads as missing
    }
    registry.CloseKey();
    return value;
}

void SplitList(QChar separator, const QString& text, QStringList& list)
{
    list.clear();
    const QStringList pieces = text.split(separator);
    for (const QString& piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            list.append(trimmed);
    }
}

void SortList(QStringList& list)
{
    list.sort(Qt::CaseSensitive);
}

QString CleanCaption(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('.'));
    result.remove(QLatin1Char('&'));
    result.remove(QLatin1Char(':'));
    return result;
}

QString FormatFileTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(time.date(), QStringLiteral("dddd, dd. MMMM, yyyy")) +
           QLatin1Char(' ') + time.time().toString(QStringLiteral("HH:mm:ss"));
}

int FindMarkedItem(const QString& key, const QStringList& list)
{
    // A line whose first part is another, equally long path could contain the key further on;
    // only a key at the start with "*" right after it marks the line as the key's own.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& item = list[i];
        if (item.size() > key.size() && item[key.size()] == QLatin1Char('*') &&
            item.startsWith(key))
            return int(i);
    }
    return -1;
}

QString StreamToText(QIODevice& stream)
{
    if (!stream.isReadable() || stream.isSequential() || !stream.seek(0))
        return {};
    const QByteArray bytes = stream.readAll();
    stream.seek(0);
    QString text = DecodeProgramText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString LastErrorText(int code)
{
    const char* text = "General Failure";
    switch (code) {
    case ENOENT:
        text = "File Not Found";
        break;
    case ENOTDIR:
    case ELOOP:
        text = "Path Not Found";
        break;
    case EACCES:
    case EPERM:
        text = "Access Denied";
        break;
    case ENOMEM:
        text = "Insufficient Memory";
        break;
    case EROFS:
        text = "Media Is Write Protected";
        break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        text = "Device Not Ready";
        break;
    case EBUSY:
    case ETXTBSY:
        text = "File In Use";
        break;
    case ENOSPC:
    case EDQUOT:
        text = "Disk Full";
        break;
    case EIO:
    case EUCLEAN:
        text = "Corrupt File Or Disk";
        break;
    case ENOEXEC:
        text = "Not A Windows Or MSDos Program";
        break;
    default:
        break;
    }
    return QStringLiteral("[Error:%1] %2").arg(code).arg(QLatin1String(text));
}

QString LastErrorText()
{
    return LastErrorText(errno);
}

QString TemporaryFolder()
{
    return QDir::tempPath() + QLatin1Char('/');
}

QList<int> MessageBoxButtons(int flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(int flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    const qsizetype index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

namespace
{
QMutex g_mutex;
TMessageBoxHandler g_messageBoxHandler; // guarded by g_mutex
TBeepHandler g_beepHandler;             // guarded by g_mutex
QString g_shellOpener;                  // guarded by g_mutex
} // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    QMutexLocker lock(&g_mutex);
    std::swap(g_messageBoxHandler, handler);
    return handler;
}

TBeepHandler SetBeepHandler(TBeepHandler handler)
{
    QMutexLocker lock(&g_mutex);
    std::swap(g_beepHandler, handler);
    return handler;
}

void MessageBeep()
{
    TBeepHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_beepHandler;
    }
    if (handler)
        handler();
}

int ShowMessageBox(const QString& caption, const QString& text, int flags)
{
    TMessageBoxHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_messageBoxHandler;
    }
    if (handler)
        return handler(caption, text, flags);
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    return MessageBoxDefaultButton(flags);
}

int MessageBox(const QString& text, int flags)
{
    QString caption = QCoreApplication::applicationName();
    if (caption.isEmpty())
        caption = QString::fromLatin1(cProductName);
    return ShowMessageBox(caption, text, flags);
}

void SetShellOpener(const QString& program)
{
    QMutexLocker lock(&g_mutex);
    g_shellOpener = program;
}

namespace
{

struct TLaunch {
    QString Program;
    QStringList Arguments;
};

// The errno of a failed stat of path, 0 when the path exists.
int PathError(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return 0;
    return errno != 0 ? errno : ENOENT;
}

bool ResolveOpener(QString& program, int& error)
{
    {
        QMutexLocker lock(&g_mutex);
        program = g_shellOpener;
    }
    if (program.isEmpty())
        program = QStringLiteral("xdg-open");
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) {
        error = ENOENT;
        return false;
    }
    if ((error = PathError(program)) != 0)
        return false;
    return true;
}

// Decides what to start for a target. Local paths are passed absolute, so a name beginning with
// "-" can never be read as an option by the launcher.
bool PrepareLaunch(const QString& target, const QString& parameters, TLaunch& launch, int& error)
{
    if (target.isEmpty()) {
        error = ENOENT;
        return false;
    }
    QString path = target;
    if (!QFileInfo::exists(target)) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) {
            if (!url.isLocalFile()) {
                launch.Arguments = {target};
                return ResolveOpener(launch.Program, error);
            }
            path = url.toLocalFile();
        } else if (!target.contains(QLatin1Char('/'))) {
            const QString program = QStandardPaths::findExecutable(target);
            if (!program.isEmpty()) {
                launch.Program = program;
                launch.Arguments = QProcess::splitCommand(parameters);
                return true;
            }
        }
    }
    if ((error = PathError(path)) != 0)
        return false;
    const QFileInfo info(path);
    if (!parameters.trimmed().isEmpty() && info.isFile() && info.isExecutable()) {
        launch.Program = info.absoluteFilePath();
        launch.Arguments = QProcess::splitCommand(parameters);
        return true;
    }
    launch.Arguments = {info.absoluteFilePath()};
    return ResolveOpener(launch.Program, error);
}

// QProcess reports a failed start only as text; recover the errno behind it where the text is one
// of the system's messages. Existence and permissions were checked before, so what remains is
// most often a file the system cannot execute.
int StartError(const QProcess& process)
{
    const QString reason = process.errorString();
    for (const int code :
         {ENOENT, ENOTDIR, EACCES, EPERM, ENOMEM, EAGAIN, ETXTBSY, ENOEXEC, E2BIG, ELOOP, EIO}) {
        if (reason.contains(QString::fromLocal8Bit(std::strerror(code))))
            return code;
    }
    return ENOEXEC;
}

} // namespace

bool ShellOpen(const QString& target, const QString& parameters)
{
    TLaunch launch;
    int error = 0;
    if (PrepareLaunch(target, parameters, launch, error)) {
        QProcess process;
        process.setProgram(launch.Program);
        process.setArguments(launch.Arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        if (process.startDetached())
            return true;
        error = StartError(process);
    }
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("Function ShellExecute(%1)\nReturned: %2")
                       .arg(target + QStringLiteral(", ") + parameters, LastErrorText(error)),
                   MB_OK | MB_ICONWARNING);
    return false;
}

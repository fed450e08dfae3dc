/*
 * Opens a user's file for reading only when it is a regular file, refusing every other kind by its
 * stat mode with a message naming that kind. The mode is checked on the name before the open and
 * again on the descriptor after it, since the name can be replaced in between. The open is
 * non-blocking so a pipe swapped in cannot hang it, and blocking is restored once the file is
 * known to be regular.
 */
#include "platform/uFileReader.h"

#include "platform/uFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NotRegularFileText(unsigned mode)
{
    const char* kind = "Is not a regular file";
    // A folder gets the system's own EISDIR message rather than a kind text.
    if (S_ISDIR(mode))
        return SystemErrorText(EISDIR);
    if (S_ISFIFO(mode))
        kind = "Is a named pipe (FIFO), not a regular file";
    else if (S_ISCHR(mode))
        kind = "Is a character device, not a regular file";
    else if (S_ISBLK(mode))
        kind = "Is a block device, not a regular file";
    else if (S_ISSOCK(mode))
        kind = "Is a socket, not a regular file";
    return QString::fromLatin1(kind);
}

int OpenFileForReading(const QString& fileName, QString* reason)
{
    // Every failure returns -1 through this lambda, which writes reason only when the caller
    // passed one.
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return -1;
    };
    if (fileName.isEmpty())
        return fail(SystemErrorText(ENOENT));
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info {
    };
    if (::stat(path.constData(), &info) != 0)
        return fail(SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularFileText(info.st_mode));
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(SystemErrorText(errno));
    // fstat looks at the object actually opened, not at whatever the name reaches by now.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(SystemErrorText(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(NotRegularFileText(info.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // O_NONBLOCK was cleared just above, so reads on the returned descriptor block as usual.
    return fd;
}

/*
 * Lets one copy per user hold a lock and listen on a local socket, while later copies hand their
 * records to it. PrivateInstanceFolder picks the folder and secures it. TryBecomeRunningCopy takes
 * the flock lock and opens the listener, and SendToRunningCopy sends frames built by EncodeFrames
 * and waits for the reply byte. On the receiving side, AcceptConnections checks each peer's user
 * id and ReadConnection buffers its bytes in m_connections. ProcessFrames cuts the buffer into
 * frames, and Deliver passes each one to the handler and writes the reply. A socket that ends
 * while delivery is on the stack waits in m_dropped until m_deliveryDepth is back at zero.
 */
#include "platform/uInstanceEndpoint.h"

#include "base/uConfig.h"

#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// lstat, not stat, so a symlink is not followed: a link to a folder of the user's own still fails
// S_ISDIR, and the runtime folder is then not used.
bool IsOwnFolder(const QByteArray& path, uid_t uid)
{
    struct stat info {
    };
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

// Returns folder when it ends up as a real folder of the effective user with no access for group
// or others; otherwise it returns an empty string and, when error is given, the reason. mkdir
// failing with EEXIST is accepted, because an existing folder is then checked the same way as a
// new one.
QString MakePrivateFolder(const QString& folder, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    const uid_t uid = ::geteuid();
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    struct stat info {
    };
    // Checked with lstat after mkdir, so a symlink or another user's folder standing under that
    // name is refused, not used.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) {
        if (error)
            *error = QStringLiteral("%1 is not a folder of this user").arg(folder);
        return {};
    }
    // 077 selects the group and other permission bits. For example, an existing folder at 0755
    // gives 0755 & 077 = 055, which is nonzero, so it is set to 0700; if chmod fails, the folder
    // is refused.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("%1 is open to other users").arg(folder);
        return {};
    }
    return folder;
}

// Asks the kernel for the connecting process's credentials through SO_PEERCRED. A missing
// descriptor, a failed call or an answer of the wrong length all count as another user.
bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred credentials {
    };
    socklen_t length = sizeof credentials;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::geteuid();
}

} // namespace

// Each frame becomes an 8-byte header (kind, then size, both little-endian) followed by its data.
// For example, kind 5 with 3 data bytes gives 05 00 00 00 03 00 00 00 and then the 3 bytes, 11
// bytes in all. An empty list gives an empty array.
QByteArray EncodeFrames(const QList<THandOffFrame>& frames)
{
    QByteArray bytes;
    for (const THandOffFrame& frame : frames) {
        char header[8];
        qToLittleEndian<quint32>(frame.Kind, header);
        qToLittleEndian<quint32>(quint32(frame.Data.size()), header + 4);
        bytes.append(header, sizeof header);
        bytes.append(frame.Data);
    }
    return bytes;
}

// The runtime folder is used only when it is absolute and passes IsOwnFolder. Otherwise a folder
// under /tmp is used, and its uid suffix keeps the users apart.
QString PrivateInstanceFolder(QString* error)
{
    const uid_t uid = ::geteuid();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsOwnFolder(runtime, uid))
        return MakePrivateFolder(QFile::decodeName(runtime) + QLatin1Char('/') +
                                     QLatin1String(cInstanceFolderName),
                                 error);
    return MakePrivateFolder(QStringLiteral("/tmp/") + QLatin1String(cInstanceTempFolderPrefix) +
                                 QString::number(uid),
                             error);
}

TInstanceEndpoint::TInstanceEndpoint(const QString& folder, QObject* parent)
    : QObject(parent)
{
    // When PrivateInstanceFolder fails, m_folder stays empty, so IsAvailable is false and both
    // locking and sending refuse; m_error keeps the reason.
    m_folder = folder.isEmpty() ? PrivateInstanceFolder(&m_error) : folder;
    // UserAccessOption limits the socket file to the user; PeerIsThisUser checks each connection
    // again.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &TInstanceEndpoint::AcceptConnections);
}

TInstanceEndpoint::~TInstanceEndpoint()
{
    // Release stops the listener, drops the open connections and frees the lock before the members
    // are destroyed.
    Release();
}

QString TInstanceEndpoint::LockPath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(cInstanceLockName);
}

QString TInstanceEndpoint::EndpointPath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(cInstanceEndpointName);
}

bool TInstanceEndpoint::TryBecomeRunningCopy()
{
    // When the lock is already held, a second call neither reopens the file nor listens again.
    if (m_lockFd >= 0)
        return true;
    if (!IsAvailable())
        return false;
    // O_CLOEXEC: a child process (a console command, say) must not keep the lock alive.
    const int fd = ::open(QFile::encodeName(LockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a lock held by another copy fail at once instead of waiting; the descriptor is
    // then closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    // Holding the lock, no other copy listens here: a socket file left behind is stale.
    QLocalServer::removeServer(EndpointPath());
    // A failed listen is reported but does not change the result: the lock is held, so this copy
    // is the running one either way.
    if (!m_server.listen(EndpointPath()))
        qWarning("%s: cannot listen at %s: %s", cProductName, qUtf8Printable(EndpointPath()),
                 qUtf8Printable(m_server.errorString()));
    return true;
}

bool TInstanceEndpoint::SendToRunningCopy(const QList<THandOffFrame>& frames,
                                          int replyTimeoutMs) const
{
    if (!IsAvailable())
        return false;
    QLocalSocket socket;
    socket.connectToServer(EndpointPath());
    // One second to connect. With no copy listening this fails, and the caller can become the
    // running copy itself.
    if (!socket.waitForConnected(1000))
        return false;
    const QByteArray bytes = EncodeFrames(frames);
    // All the records are queued in one write; a short write means part of them would never reach
    // the receiver.
    if (socket.write(bytes) != bytes.size())
        return false;
    // waitForBytesWritten returns after each chunk it writes, so this loops until nothing is left,
    // giving every wait its own timeout.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(replyTimeoutMs))
            return false;
    }
    // The records are with the running copy now; its reply only tells that it has taken them.
    if (socket.bytesAvailable() == 0)
        socket.waitForReadyRead(replyTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void TInstanceEndpoint::SetHandler(THandler handler)
{
    m_handler = std::move(handler);
}

// Runs on newConnection and takes every pending connection, not just one. Each one is counted in
// m_accepted, so DeliverWaiting can tell whether a wait accepted anything.
void TInstanceEndpoint::AcceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        ++m_accepted;
        // A peer of another user is cut off before any of its bytes are read.
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.insert(socket, TConnection{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadConnection(socket); });
        // On disconnect, the bytes still waiting are read first, so records sent just before
        // closing still reach the handler; only then is the connection dropped.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            ReadConnection(socket);
            DropConnection(socket);
        });
        // Bytes may have arrived before readyRead was connected, and this read takes them.
        ReadConnection(socket);
    }
}

// Sockets no longer in m_connections are ignored, for example one dropped while a signal for it
// was still queued.
void TInstanceEndpoint::ReadConnection(QLocalSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->Buffer.append(socket->readAll());
    ProcessFrames(socket);
}

void TInstanceEndpoint::ProcessFrames(QLocalSocket* socket)
{
    // The handler may re-enter through DeliverWaiting: each frame leaves the buffer before it is
    // handed over, and the connection is looked up afresh every time.
    QPointer<QLocalSocket> guard(socket);
    ++m_deliveryDepth;
    // TLeave lowers the depth on every return path. The outermost ProcessFrames to finish deletes
    // the sockets set aside in the meantime.
    struct TLeave {
        TInstanceEndpoint& Endpoint;
        ~TLeave()
        {
            if (--Endpoint.m_deliveryDepth == 0)
                Endpoint.DeleteDropped();
        }
    } leave{*this};
    // Stops once the socket is destroyed or no handler is set; bytes not yet handled stay in the
    // buffer until the next read.
    while (guard && m_handler) {
        const auto it = m_connections.find(socket);
        // Fewer than 8 bytes means the header is not complete yet, so it waits for more.
        if (it == m_connections.end() || it->Buffer.size() < 8)
            return;
        const quint32 kind = qFromLittleEndian<quint32>(it->Buffer.constData());
        const quint32 size = qFromLittleEndian<quint32>(it->Buffer.constData() + 4);
        // An oversized size ends the connection instead of buffering up to that size.
        if (size > cMaxFrameSize) {
            DropConnection(socket);
            return;
        }
        // Compared in 64 bits so that 8 + size cannot wrap. For example, a header announcing 100
        // bytes with only 50 buffered after it returns here and waits for more.
        if (quint64(it->Buffer.size()) < 8 + quint64(size))
            return;
        const QByteArray data = it->Buffer.mid(8, size);
        // The frame leaves the buffer before the handler sees it, so a re-entrant ProcessFrames on
        // this socket cannot deliver it a second time.
        it->Buffer.remove(0, 8 + qsizetype(size));
        // A folder record is only stored (a later one replaces it). It goes out together with the
        // next record of another kind.
        if (kind == cFolderRecordKind) {
            it->Folder = data;
            it->HasFolder = true;
            continue;
        }
        // Copied out and cleared before any handler call, because the handler may re-enter and
        // change or erase this entry, which leaves the iterator unusable.
        const bool hasFolder = it->HasFolder;
        const QByteArray folder = it->Folder;
        it->HasFolder = false;
        it->Folder.clear();
        if (hasFolder)
            m_handler(cFolderRecordKind, folder, {});
        // The handler call for the folder may have destroyed the socket; the paired record is then
        // not delivered.
        if (guard)
            Deliver(socket, kind, data);
    }
}

// Only argument records get a reply callback. Every other kind is handed over with an empty
// callback, and its sender gets no reply byte.
void TInstanceEndpoint::Deliver(QLocalSocket* socket, quint32 kind, const QByteArray& data)
{
    QPointer<QLocalSocket> guard(socket);
    if (kind != cArgumentRecordKind) {
        m_handler(kind, data, {});
        return;
    }
    bool replied = false;
    // Writes byte 1 at most once; a second call, or a call after the socket is gone, does nothing.
    auto reply = [&replied, guard] {
        if (replied || !guard)
            return;
        replied = true;
        guard->write("\1", 1);
        guard->flush();
    };
    m_handler(kind, data, reply);
    // When the handler did not reply during the call, the sender gets byte 0, so it does not wait
    // out its whole timeout.
    if (!replied && guard) {
        guard->write("\0", 1);
        guard->flush();
    }
}

void TInstanceEndpoint::DeliverWaiting()
{
    if (m_server.isListening()) {
        // Each call accepts at most one connection; stop once one accepts nothing.
        for (int i = 0; i < 64; ++i) {
            const int before = m_accepted;
            // With a timeout of 0 this does not block. The loop relies on a connection taken here
            // showing up as a change in m_accepted through AcceptConnections.
            m_server.waitForNewConnection(0);
            if (m_accepted == before)
                break;
        }
    }
    // The keys are copied because the handler may add or drop connections while the loop runs.
    const QList<QLocalSocket*> sockets = m_connections.keys();
    for (QLocalSocket* socket : sockets) {
        QPointer<QLocalSocket> guard(socket);
        // Skips a socket that a handler in an earlier pass has dropped.
        if (!m_connections.contains(socket))
            continue;
        // With a timeout of 0, only bytes already waiting are taken.
        socket->waitForReadyRead(0);
        if (guard)
            ReadConnection(socket);
    }
}

// Removing the socket from m_connections first makes a second call do nothing. Disconnecting this
// object from the socket stops its lambdas from calling back after abort.
void TInstanceEndpoint::DropConnection(QLocalSocket* socket)
{
    if (m_connections.remove(socket) == 0)
        return;
    socket->disconnect(this);
    socket->abort();
    m_dropped.append(socket);
    // Deleted at once only outside delivery; inside delivery, ProcessFrames' TLeave deletes it
    // when the depth returns to zero.
    if (m_deliveryDepth == 0)
        DeleteDropped();
}

void TInstanceEndpoint::DeleteDropped()
{
    // The list is swapped out first, so a socket dropped during the deletion goes to a fresh list.
    // QPointer skips sockets that are already destroyed.
    const QList<QPointer<QLocalSocket>> dropped = std::exchange(m_dropped, {});
    for (const QPointer<QLocalSocket>& socket : dropped) {
        if (socket)
            socket->deleteLater();
    }
}

void TInstanceEndpoint::StopListening()
{
    // The server is closed first, so no new connection arrives while the open ones are dropped.
    if (m_server.isListening())
        m_server.close();
    const QList<QLocalSocket*> sockets = m_connections.keys();
    for (QLocalSocket* socket : sockets)
        DropConnection(socket);
}

void TInstanceEndpoint::Release()
{
    StopListening();
    // Unlocking and closing lets the next start take the lock; the lock file itself stays in
    // place.
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

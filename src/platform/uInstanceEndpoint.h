#pragma once

// One running copy per user: a lock file held with flock() and a local socket endpoint beside it,
// both in a folder only the user can enter.
//
// The kernel drops the lock when its holder dies, so a killed copy never blocks the next start.
// Only the lock holder listens, so a socket file left by a killed holder can safely be replaced.
//
// On the socket each record is framed as its kind (uint32, little-endian), its size (uint32,
// little-endian) and its bytes. The sender writes its records and waits for the one reply byte
// the receiver writes once it has taken them (1 accepted, 0 ignored).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalSocket;

// The two record kinds of a hand-off: the sender's working directory, then its arguments.
inline constexpr quint32 cFolderRecordKind = 1547;
inline constexpr quint32 cArgumentRecordKind = 1546;

struct THandOffFrame {
    quint32 Kind = 0;
    QByteArray Data;
};

inline constexpr quint32 cMaxFrameSize = 16 * 1024 * 1024;

QByteArray EncodeFrames(const QList<THandOffFrame>& frames);

// The user's private instance folder: $XDG_RUNTIME_DIR/tessary/ when the runtime folder is an
// absolute path to a folder the user owns, else /tmp/tessary-<uid>/. It is created with mode 0700;
// an existing one must be a real folder (not a symlink) owned by the user, and loses any access
// for others. Empty, with the reason in error, when that cannot be ensured.
QString PrivateInstanceFolder(QString* error = nullptr);

class TInstanceEndpoint : public QObject
{
    Q_OBJECT
public:
    // folder: where the lock and the endpoint live; PrivateInstanceFolder() when empty.
    explicit TInstanceEndpoint(const QString& folder = {}, QObject* parent = nullptr);
    ~TInstanceEndpoint() override; // stops listening and frees the lock

    // False when the instance folder could not be made safe (see ErrorText).
    bool IsAvailable() const { return !m_folder.isEmpty(); }
    QString ErrorText() const { return m_error; }
    QString LockPath() const;
    QString EndpointPath() const;

    // Takes the lock without waiting; on success starts listening. True once this is the running
    // copy (also when listening failed: the copy runs, unreachable, and says so on stderr).
    bool TryBecomeRunningCopy();
    bool IsRunningCopy() const { return m_lockFd >= 0; }
    bool IsListening() const { return m_server.isListening(); }

    // Sends the frames to the running copy in one piece and waits up to replyTimeoutMs for its
    // reply. True once the frames were delivered to a listening copy, whether or not it replied in
    // time; false when nobody listens or the connection broke before all was written.
    bool SendToRunningCopy(const QList<THandOffFrame>& frames, int replyTimeoutMs = 5000) const;

    // Gets each record from another copy of this user. A folder record (kind 1547) is held back
    // until the next record of its connection arrives and is then handed over just before it, so
    // records of different senders never interleave between the two. reply, given with an argument
    // record (kind 1546), writes the reply byte 1; without it the sender gets 0 after the call.
    // The handler must not throw.
    using THandler = std::function<void(quint32 kind, const QByteArray& data,
                                        const std::function<void()>& reply)>;
    void SetHandler(THandler handler);

    // Accepts waiting connections and hands over every complete record they have already sent,
    // without waiting for more. May be called from inside the handler.
    void DeliverWaiting();

    void StopListening();
    // Stops listening and frees the lock; the lock file itself stays.
    void Release();

private:
    struct TConnection {
        QByteArray Buffer;
        QByteArray Folder;
        bool HasFolder = false;
    };
    void AcceptConnections();
    void ReadConnection(QLocalSocket* socket);
    void ProcessFrames(QLocalSocket* socket);
    void Deliver(QLocalSocket* socket, quint32 kind, const QByteArray& data);
    void DropConnection(QLocalSocket* socket);
    void DeleteDropped();

    QString m_folder;
    QString m_error;
    int m_lockFd = -1;
    QLocalServer m_server;
    THandler m_handler;
    QHash<QLocalSocket*, TConnection> m_connections;
    int m_accepted = 0;
    // While records are being handed over, a connection that ends is only set aside: the handler
    // may run an event loop, which must not delete a socket whose signal is still on the stack.
    int m_deliveryDepth = 0;
    QList<QPointer<QLocalSocket>> m_dropped;
};

#pragma once

// A local HTTP server for the update check's tests: it answers every request with one prepared
// response, or never answers at all, and keeps the requests it was sent.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class TUpdateServer : public QTcpServer
{
public:
    TUpdateServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                m_sockets.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
        listen(QHostAddress::LocalHost);
    }

    // A full response: status line and body; the length header is written for it.
    void Answer(const QByteArray& status, const QByteArray& body)
    {
        m_response = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // Bytes sent as they are, without a length (the body ends with the connection).
    void AnswerRaw(const QByteArray& response) { m_response = response; }
    void Hang() { m_response.clear(); }

    QString Site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    const QList<QByteArray>& Requests() const { return m_requests; }

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        m_requests.append(buffer);
        buffer.clear();
        if (m_response.isEmpty())
            return;
        socket->write(m_response);
        socket->flush();
        socket->disconnectFromHost();
    }

    QByteArray m_response;
    QList<QByteArray> m_requests;
    QList<QTcpSocket*> m_sockets;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

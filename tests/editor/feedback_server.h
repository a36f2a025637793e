/*
 * Accepts real TCP connections, gathers each request until its body is complete, records it and
 * writes a canned answer. Everything is driven by Qt signals, so a test has to run an event loop
 * for requests to be read. The answer is shared state: it is looked up when a request completes
 * and stays in force until the test sets another.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace tagsmith::test {

// A feedback service on 127.0.0.1: reads each whole request (headers and body), keeps it,
// and answers with the status line it is given, or not at all.
class FeedbackServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    FeedbackServer()
    {
        // Port 0 lets the system pick a free port, which base() reads back, so several servers can
        // run side by side.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // "200 OK", "500 Internal Server Error"; empty: never answer.
    void answerWith(const QByteArray& statusLine) { m_status = statusLine; }
    // Answers "307 Temporary Redirect" to `location` (which keeps the method and the body).
    void redirectTo(const QByteArray& location)
    {
        m_status = "307 Temporary Redirect";
        m_location = location;
    }
    const std::vector<Request>& requests() const { return m_requests; }

private:
    void read(QTcpSocket* socket)
    {
        // A request can arrive in pieces; the bytes collect here per socket until headers and body
        // are whole.
        QByteArray& data = m_pending[socket];
        data += socket->readAll();
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        // Without a Content-Length header the request counts as complete at the blank line.
        qsizetype length = 0;
        for (const QByteArray& line : lines) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:"))
                length = lower.mid(15).trimmed().toLongLong();
            if (lower.startsWith("content-type:"))
                request.contentType = line.trimmed().mid(13).trimmed();
        }
        // The 4 is the blank line's "\r\n\r\n". Until the announced body has arrived, the next
        // readyRead parses everything again from the start.
        if (data.size() < headerEnd + 4 + length)
            return;
        request.body = data.mid(headerEnd + 4, length);
        // The body is copied out first, because data refers to the entry removed here.
        m_pending.remove(socket);
        // Recorded before the answer is chosen, so a request left unanswered still shows up in
        // requests().
        m_requests.push_back(request);
        if (m_status.isEmpty())
            return; // keep the client waiting
        const QByteArray location = m_location.isEmpty() ? QByteArray() : "Location: " + m_location + "\r\n";
        socket->write("HTTP/1.1 " + m_status + "\r\n" + location +
                      "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
        // Closes once the written bytes are out; the disconnected signal then deletes the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_status = "200 OK";
    QByteArray m_location;
    QHash<QTcpSocket*, QByteArray> m_pending;
    std::vector<Request> m_requests;
};

} // namespace tagsmith::test

/*
 * Answers HTTP requests inside the test process, driven by Qt's event loop. A test sets up routes,
 * passes url() to the downloading code and reads hits() afterwards. Incoming data leads to
 * answer(), which collects it per socket until the request head is complete, then counts the path
 * and sends the response. There is no thread of its own, so the test must keep an event loop
 * running while it waits.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace tagsmith::test {

// A tiny HTTP/1.0 server on 127.0.0.1 for picture downloads. Each route gives the full
// response (status line, headers, body); a route answering nothing leaves the client waiting.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal can stand for several waiting connections.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // The function runs on each request, so a route can answer differently the second time.
    void route(const QByteArray& path, std::function<QByteArray()> response)
    {
        m_routes[path] = std::move(response);
    }
    int hits(const QByteArray& path) const { return m_hits.value(path); }

    static QByteArray ok(const QByteArray& type, const QByteArray& body)
    {
        return "HTTP/1.0 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
               body;
    }
    static QByteArray redirect(const QByteArray& location)
    {
        return "HTTP/1.0 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    static QByteArray status(const QByteArray& line)
    {
        return "HTTP/1.0 " + line + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

private:
    void answer(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so they are joined here until the blank line.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        // Unknown and unanswered paths count too.
        ++m_hits[path];
        const auto it = m_routes.find(path);
        const QByteArray response = it == m_routes.end() ? status("404 Not Found") : (*it)();
        if (response.isEmpty())
            return; // keep the client waiting
        socket->write(response);
        // Closes after the written bytes have been sent.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, std::function<QByteArray()>> m_routes;
    QHash<QByteArray, int> m_hits;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace tagsmith::test

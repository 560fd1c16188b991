/*
 * Serves tiles to the program under test from the same thread, through the event loop. Bytes of a
 * connection gather in pending_ until a request head is complete; the request is then noted and
 * either answered at once or parked in held_ until releaseAnswers(). Nothing is served unless
 * events run, so a test waits with waitUntil() rather than by blocking.
 */
#include "support/TileServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace wq::test {

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // The condition is looked at before the deadline, so one that comes true during the last turn
    // still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Each turn handles events for about 2 ms before the condition is checked again.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

TileServer::TileServer()
{
    // No port is given, so the system picks a free one and tests can run side by side;
    // urlTemplate() reads it back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            sockets_.append(socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The key is a bare pointer. A later socket could get the same address and would
            // otherwise start with the old one's unfinished bytes.
            connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
        }
    });
}

QString TileServer::urlTemplate() const
{
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server_.serverPort());
}

void TileServer::close()
{
    // Listening ends first, so a client that reconnects after the drop is refused.
    server_.close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(sockets_)) {
        if (socket)
            socket->abort();
    }
    held_.clear();
}

void TileServer::releaseAnswers()
{
    holdAnswers = false;
    // held_ is emptied before the first answer goes out. A connection deleted in the meantime has
    // left a null pointer and is skipped.
    for (const auto& [socket, request] : std::exchange(held_, {})) {
        if (socket)
            answer(socket, request);
    }
}

void TileServer::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    // One read may bring half a request or several; the loop takes every complete head and leaves
    // the rest for the next read.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        Request request;
        // "GET /3/1/2.png HTTP/1.1" gives "/3/1/2.png"; value() gives an empty path when the line
        // has no second word.
        request.path = lines.value(0).split(' ').value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        requests.append(request);
        if (holdAnswers)
            held_.append({socket, request});
        else
            answer(socket, request);
    }
}

void TileServer::answer(QTcpSocket* socket, const Request& request)
{
    // A matching ETag goes before status: the reply is 304 even with status set to 500, and body
    // is not called.
    const bool unchanged = !etag.isEmpty() && request.headers.value("if-none-match") == etag;
    const QByteArray content = unchanged ? QByteArray() : body(request.path);
    QByteArray reply = unchanged ? QByteArray("HTTP/1.1 304 Not Modified\r\n")
                                 : "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Failed") + "\r\n";
    if (!etag.isEmpty())
        reply += "ETag: " + etag + "\r\n";
    for (const QByteArray& line : std::as_const(headers))
        reply += line + "\r\n";
    reply += "Content-Type: image/png\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n" + content;
    socket->write(reply);
}

} // namespace wq::test

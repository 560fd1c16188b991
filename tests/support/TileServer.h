#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace wq::test {

// Runs events until `done` holds or `milliseconds` have passed; gives whether it holds.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000);

// A small HTTP/1.1 tile server on 127.0.0.1, started by the test that needs it: it answers every
// GET with the body and headers the test sets, notes each request, answers 304 to a request
// that names its ETag, and can hold its answers back until told.
class TileServer : public QObject {
public:
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    TileServer();

    // "http://127.0.0.1:PORT/{z}/{x}/{y}.png"
    QString urlTemplate() const;
    // Stops listening and drops every connection, as a server that went away.
    void close();
    // Answers the requests held back so far, and from now on every request at once.
    void releaseAnswers();

    QList<Request> requests;
    int connections = 0;
    int status = 200;
    // Extra header lines of every answer, such as "Cache-Control: max-age=0".
    QList<QByteArray> headers;
    // When set, sent as the ETag; a request with If-None-Match of it gets 304.
    QByteArray etag;
    std::function<QByteArray(const QByteArray& path)> body = [](const QByteArray& path) { return "tile " + path; };
    bool holdAnswers = false;
    int heldAnswers() const { return int(held_.size()); }

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QList<QPointer<QTcpSocket>> sockets_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<std::pair<QPointer<QTcpSocket>, Request>> held_;
    // Last, so that the connections it takes along find the rest still there.
    QTcpServer server_;
};

} // namespace wq::test

/*
 * Lets a later start pass its request to the running program over a local socket. A start calls
 * handOff first and listen only when that returns false, since listen removes a socket path it
 * cannot bind. The sender frames two path lists and a command with QDataStream; readRequest
 * decodes them in the same order, closes the connection and calls the handler. A change to the
 * fields has to be made on both sides, with new ones added at the end.
 */
#include "VLSingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace
{
// Applies to each wait by itself: handOff has three, so it can block for about 6 seconds in all.
constexpr int kTimeoutMs = 2000;
constexpr qsizetype kMaxRequest = 1 << 20;
} // namespace

QString VLSingleInstance::defaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/vellicor.socket");
}

VLSingleInstance::VLSingleInstance(QString socketPath) : mSocketPath(std::move(socketPath)) {}

VLSingleInstance::~VLSingleInstance() = default;

namespace
{

// Relative paths are resolved here, in the start that was given them, because the running program
// may have another working folder.
QStringList absolutePaths(const QStringList& paths)
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    return absolute;
}

} // namespace

bool VLSingleInstance::handOff(const QStringList& paths, const QStringList& additions,
                               const QString& command)
{
    QLocalSocket socket;
    socket.connectToServer(mSocketPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << absolutePaths(paths) << absolutePaths(additions) << command;
    QByteArray request;
    QDataStream framed(&request, QIODevice::WriteOnly);
    // The length counts the payload without its own 8 bytes: a payload of 40 bytes makes a request
    // of 48.
    framed << qint64(payload.size());
    request += payload;
    socket.write(request);
    socket.flush();
    socket.waitForBytesWritten(kTimeoutMs);
    // The running program closes the connection when it has read the request.
    socket.waitForDisconnected(kTimeoutMs);
    return true;
}

bool VLSingleInstance::listen(Handler handler)
{
    mHandler = std::move(handler);
    mServer = std::make_unique<QLocalServer>();
    // Has to be set before listen, which creates the socket with these access rights.
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(mSocketPath)) {
        // A socket left by a program that died: nobody answers on it, so it can go.
        QLocalServer::removeServer(mSocketPath);
        if (!mServer->listen(mSocketPath))
            return false;
    }
    connect(mServer.get(), &QLocalServer::newConnection, this, &VLSingleInstance::readRequest);
    return true;
}

void VLSingleInstance::readRequest()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        // A request is its length (64 bits) followed by the list of paths, the list of additions
        // and the command (each missing in a request of an older version: none).
        QByteArray request = socket->readAll();
        qint64 length = -1;
        while (request.size() < qsizetype(sizeof(qint64)) + qMax<qint64>(length, 0)) {
            if (length < 0 && request.size() >= qsizetype(sizeof(qint64))) {
                QDataStream header(request);
                header >> length;
                if (length < 0 || length > kMaxRequest)
                    break;
                continue;
            }
            if (!socket->waitForReadyRead(kTimeoutMs))
                break;
            request += socket->readAll();
        }
        Request received;
        QDataStream in(request);
        qint64 ignored = 0;
        in >> ignored >> received.paths;
        if (!in.atEnd())
            in >> received.additions;
        if (!in.atEnd())
            in >> received.command;
        // Closed before the handler runs, so the other start, which waits for the disconnect, need
        // not wait for the handler's work too.
        socket->disconnectFromServer();
        socket->deleteLater();
        // Reading past the end of the data puts the stream in an error state, and such a request
        // is dropped.
        if (in.status() == QDataStream::Ok && mHandler)
            mHandler(received);
    }
}

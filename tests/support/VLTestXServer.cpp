/*
 * Starts Xvfb as a child process, learns its display number from standard output and runs client
 * programs against that display. The display text doubles as the sign of success: it stays empty
 * if the server does not start or prints nothing.
 */
#include "VLTestXServer.h"

#include <QProcessEnvironment>

VLTestXServer::VLTestXServer()
{
    // -displayfd 1: the display number on standard output when the server is ready.
    mServer.setProgram(QStringLiteral("Xvfb"));
    mServer.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    mServer.setStandardErrorFile(QProcess::nullDevice());
    mServer.start();
    if (!mServer.waitForStarted(10000))
        return;
    while (!mServer.canReadLine() && mServer.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromUtf8(mServer.readLine()).trimmed();
    // A printed "99" becomes ":99", the form DISPLAY takes.
    if (!number.isEmpty())
        mDisplay = QLatin1Char(':') + number;
}

VLTestXServer::~VLTestXServer()
{
    mServer.terminate();
    mServer.waitForFinished(5000);
}

int VLTestXServer::run(const QString& program, const QStringList& arguments) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is set in the client's copy of the environment alone, so the test process keeps its
    // own.
    environment.insert(QStringLiteral("DISPLAY"), mDisplay);
    client.setProcessEnvironment(environment);
    client.start(program, arguments);
    // This also returns false for a program that could not be started, so that case and a timeout
    // both give -1.
    if (!client.waitForFinished(10000))
        return -1;
    // exitCode() means something only after a normal exit; a crash is reported as -1.
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

/*
 * Starts a program on a given session bus and waits for its output or its end while events of this
 * process are still handled. The waits for output and exit go through VLRunEventsUntil, so a
 * program that calls back over D-Bus gets its answer instead of a deadlock.
 */
#include "VLBusProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QTimer>

// `done` is tested before the deadline, so a condition that already holds succeeds even with a
// timeout of 0.
bool VLRunEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Wakes on the next event (a D-Bus message, process output) or after a short slice.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

VLBusProcess::VLBusProcess(const QString& busAddress, const QString& program,
                           const QStringList& arguments)
{
    // A copy of this process's environment with the bus address replaced; it must be set before
    // start().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    mProcess.setProcessEnvironment(env);
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    mProcess.start(program, arguments);
    mProcess.waitForStarted(10000);
}

VLBusProcess::~VLBusProcess()
{
    if (mProcess.state() == QProcess::NotRunning)
        return;
    // Asks first and allows five seconds, handling events meanwhile, before killing.
    mProcess.terminate();
    if (!VLRunEventsUntil([this] { return mProcess.state() == QProcess::NotRunning; }, 5000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

QString VLBusProcess::run(const QString& busAddress, const QString& program,
                          const QStringList& arguments, int* exitCode)
{
    VLBusProcess process(busAddress, program, arguments);
    QProcess& p = process.mProcess;
    // On a time-out `exitCode` stays untouched, and the destructor of `process` stops the program.
    if (!VLRunEventsUntil([&p] { return p.state() == QProcess::NotRunning; }, 20000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    if (const QByteArray errors = p.readAllStandardError(); !errors.isEmpty())
        qWarning("%s: %s", qPrintable(program), errors.constData()); // shown with a failure
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString VLBusProcess::readLine(int timeoutMs)
{
    // An exit also ends the wait, so a last line without a newline is still returned.
    if (!VLRunEventsUntil([this] { return mProcess.canReadLine() || !isRunning(); }, timeoutMs))
        return {};
    return QString::fromUtf8(mProcess.readLine()).trimmed();
}

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// A program of the test run against a private session bus while this process keeps answering
// on it: the waits below run the event loop, bounded by a real-time limit, and never sleep.
class VLBusProcess
{
public:
    VLBusProcess(const QString& busAddress, const QString& program, const QStringList& arguments);
    ~VLBusProcess();

    // Runs the program to its end; its standard output, trimmed ("" on a time-out).
    static QString run(const QString& busAddress, const QString& program,
                       const QStringList& arguments, int* exitCode = nullptr);

    // The next line of standard output, waiting up to `timeoutMs`; empty when none came.
    QString readLine(int timeoutMs = 10000);
    bool isRunning() const { return mProcess.state() != QProcess::NotRunning; }
    QProcess& process() { return mProcess; }

private:
    QProcess mProcess;
};

// Runs the event loop until `done` holds or `timeoutMs` passed; whether it holds.
bool VLRunEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);

#pragma once

#include "network/VLReachability.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

// Runs the Qt main loop until `done` holds or 10 seconds have passed (a real server, a real
// keyring or a D-Bus peer is answering meanwhile). Returns whether it holds.
inline bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.hasExpired(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Reachability reports the test sends by hand, as the manual clock is time by hand.
class VLManualReachability : public VLReachability
{
public:
    void schedule(Callback callback) override { mCallback = std::move(callback); }
    void report(std::uint32_t flags, const QString& note = {})
    {
        if (mCallback)
            mCallback({flags, note});
    }

private:
    Callback mCallback;
};

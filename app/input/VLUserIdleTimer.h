#pragma once

#include <QObject>
#include <memory>

class VLClock;
class VLTimer;
class VLUserIdleTimerDelegate;

// Tells its delegate when the user has not touched the keyboard or mouse of the program for
// `interval` seconds, and when they come back. Watches the application's input events; time
// comes from the clock. Main thread only.
//
// Idleness is measured on the input the program itself receives, not on the X server's idle
// time (XScreenSaver): it behaves the same on X11 and Wayland (which offers Qt programs no idle
// time), needs no connection or polling of its own, and a user busy in another program counts
// as away from the browser, which is what the return to the playing album is for.
class VLUserIdleTimer : public QObject
{
    Q_OBJECT
public:
    VLUserIdleTimer(VLClock& clock, double interval, VLUserIdleTimerDelegate& delegate);
    ~VLUserIdleTimer() override;

    double interval() const { return mInterval; }
    bool isIdle() const { return mIdle; }
    // The user did something: the wait starts again.
    void userActivity();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm();

    VLClock& mClock;
    double mInterval;
    VLUserIdleTimerDelegate& mDelegate;
    std::shared_ptr<VLTimer> mTimer;
    bool mIdle = false;
};

class VLUserIdleTimerDelegate
{
public:
    virtual ~VLUserIdleTimerDelegate() = default;
    virtual void timerBeginsIdling(VLUserIdleTimer& timer) = 0;
    virtual void timerFinishedIdling(VLUserIdleTimer&) {}
};

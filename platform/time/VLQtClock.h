#pragma once

#include "VLClock.h"

#include <QElapsedTimer>
#include <map>
#include <memory>

class QTimer;

// The program's clock: timers run on the Qt main event loop. Main thread only.
class VLQtClock : public VLClock
{
public:
    VLQtClock();
    ~VLQtClock() override;

    double now() const override;
    void blockFor(double seconds) override;

protected:
    void arm(const std::shared_ptr<VLTimer>& timer) override;
    void disarm(VLTimer& timer) override;

private:
    struct Armed {
        std::shared_ptr<VLTimer> timer;
        std::unique_ptr<QTimer> qtimer;
    };
    QElapsedTimer mElapsed;
    std::map<VLTimer*, Armed> mArmed;
};

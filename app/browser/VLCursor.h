#pragma once

#include <QObject>
#include <memory>

class VLClock;
class VLTimer;

// Hides the mouse pointer while the user is idle in full screen: after 10 seconds without a key
// or a mouse event the pointer goes, and it comes back when the mouse moves. Going away ends the
// hiding. Time comes from the clock. Main thread only.
class VLCursor : public QObject
{
    Q_OBJECT
public:
    explicit VLCursor(VLClock& clock);
    ~VLCursor() override;

    static constexpr double kIdleInterval = 10.0;

    bool isHidden() const { return mHidden; }
    // The idle timer's callback: the user began idling.
    void timerBeginsIdling();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm();
    void show();

    VLClock& mClock;
    std::shared_ptr<VLTimer> theTimer;
    bool mHidden = false;
};

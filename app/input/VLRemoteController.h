#pragma once

#include "VLPlatform.h"
#include "evdev/VLRemoteSource.h"

#include <QString>
#include <functional>
#include <memory>

class VLRemoteControllerDelegate;
class VLTimer;

// The remote control: turns the buttons of its event source into the program's commands (the
// main controller's command dispatch under the hot keys' names), the arrow buttons into moves in
// the full-screen overlay menu while it shows, and held buttons into moves repeated every 0.1 s
// until the release. Listens from the start unless "ListenToRemoteInFullscreenOnly" is on;
// "startListening" and "stopListening" on the program's centre switch it. Main thread only.
class VLRemoteController : public VLRemoteSourceDelegate
{
public:
    using SourceFactory = std::function<std::unique_ptr<VLRemoteSource>()>;

    // `makeSource` makes the event source (at once, in setupRemote).
    VLRemoteController(VLRemoteControllerDelegate& delegate, const VLPlatform& platform,
                       SourceFactory makeSource);
    ~VLRemoteController() override;
    VLRemoteController(const VLRemoteController&) = delete;
    VLRemoteController& operator=(const VLRemoteController&) = delete;

    bool isListening() const;
    // The hold repeat runs.
    bool isRepeating() const;

    void setupRemote();
    // Stops listening, then shows the driver alert when the source needs something done first.
    void setRemoteMode(int mode);
    void startListening();
    void stopListening();
    void cleanupRemote();

    void remoteButton(VLRemoteSource& source, int code, bool pressed) override;

    // Runs `action` now and every 0.1 s until stopLoop (or another runLoop).
    void runLoop(std::function<void()> action);
    void stopLoop();

    // Where the driver alert's buttons lead.
    static const QString& driverDownloadURLKey();
    static const QString& driverInfoURLKey();

private:
    // In full screen with the overlay menu showing.
    bool menuMode();
    void up();
    void down();
    void step(int by);
    void showDriverAlert();

    VLPlatform mPlatform;
    VLRemoteControllerDelegate& mainController;
    SourceFactory mMakeSource;
    std::unique_ptr<VLRemoteSource> remoteSource;
    std::shared_ptr<VLTimer> repeatTimer;
};

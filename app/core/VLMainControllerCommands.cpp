#include "VLMainController.h"
#include "application/VLApplication.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLVolumeIndicator.h"
#include "displays/VLFloaterWindow.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLClock.h"

#include <QLabel>

// The command table, in the order the names are tested (exact, case-sensitive). Entries
// without an action are the transport, volume, mode and rating commands still to come, with
// their bezel confirmations.
void VLMainController::performHotkeyAction(const QString& command)
{
    using Action = void (VLMainController::*)();
    struct Command {
        const char* name;
        Action action;
    };
    static const Command table[] = {
        {"Vellicor", &VLMainController::toggleMain},
        {"iTunes", nullptr},
        {"PlayPause", nullptr},
        {"NextTrack", nullptr},
        {"PrevTrack", nullptr},
        {"VolumeUp", nullptr},
        {"VolumeDown", nullptr},
        {"Mute", nullptr},
        {"Info", &VLMainController::toggleBezel},
        {"Shuffle", nullptr},
        {"Repeat", nullptr},
        {"Stop", nullptr},
        {"StopNoShow", nullptr},
        {"RatingUp", nullptr},
        {"RatingDown", nullptr},
    };
    if (bezelLevelIndicator)
        bezelLevelIndicator->hide();
    for (const Command& entry : table) {
        if (command != QLatin1String(entry.name))
            continue;
        if (entry.action)
            (this->*entry.action)();
        return;
    }
}

void VLMainController::toggleMain()
{
    if (mainWin->isVisible()) {
        mainWin->orderOut();
        const bool otherWindow = (prefsWin && prefsWin->isVisible()) ||
                                 (logWin && logWin->isVisible()) ||
                                 (controlPanel && controlPanel->isVisible());
        if (!otherWindow)
            mPlatform.clock.performAfterDelay(0.3, [this] { mApplication.hide(); });
        return;
    }
    applicationWasBroughtToFront();
}

void VLMainController::toggleBezel()
{
    if (floater && floater->isVisible())
        floater->orderOut();
    else if (floater)
        floater->orderBack(floaterTrack);
}

void VLMainController::toggleRemote(bool on)
{
    mPlatform.center.post(on ? QStringLiteral("startListening") : QStringLiteral("stopListening"));
}

void VLMainController::menuDidBeginTracking(const VLNotification&) {}

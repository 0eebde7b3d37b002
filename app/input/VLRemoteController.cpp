/*
 * Turns the button events of a remote source into player commands, overlay menu keys and album
 * moves. The constructor makes the source, stops it and asks for its driver if need be, then
 * starts listening unless the full-screen-only setting is on. From then on remoteButton receives
 * each press: short presses act once, while held arrows go through runLoop, which keeps one repeat
 * timer alive until a release calls stopLoop. Up and down ask menuMode at each move whether they
 * steer the menu or the volume. Without a source the controller stays idle, as its methods check
 * for one first.
 */
#include "VLRemoteController.h"

#include "VLRemoteControllerDelegate.h"
#include "alerts/VLAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "keys/VLKeyCodes.h"
#include "library/VLImageFlowBrowser.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"
#include "workspace/VLWorkspace.h"

#include <QCoreApplication>
#include <QUrl>

namespace
{
constexpr double kRepeatInterval = 0.1;
const QString kDefaultDownloadURL =
    QStringLiteral("https://vellicor.org/support/remote/70-vellicor-remote.rules");
const QString kDefaultInfoURL = QStringLiteral("https://vellicor.org/support/remote/");
} // namespace

const QString& VLRemoteController::driverDownloadURLKey()
{
    static const QString key = QStringLiteral("RemoteDriverDownloadURL");
    return key;
}

const QString& VLRemoteController::driverInfoURLKey()
{
    static const QString key = QStringLiteral("RemoteDriverInfoURL");
    return key;
}

VLRemoteController::VLRemoteController(VLRemoteControllerDelegate& delegate,
                                       const VLPlatform& platform, SourceFactory makeSource)
    : mPlatform(platform), mainController(delegate), mMakeSource(std::move(makeSource))
{
    setupRemote();
    setRemoteMode(VLRemoteSource::ExclusiveMode);
    if (!mPlatform.defaults.boolForKey(QStringLiteral("ListenToRemoteInFullscreenOnly")))
        startListening();
    // Both observers are registered under `this` and capture it, so the destructor has to remove
    // them before anything else is torn down.
    mPlatform.center.addObserver(this, QStringLiteral("startListening"),
                                 [this](const VLNotification&) { startListening(); });
    mPlatform.center.addObserver(this, QStringLiteral("stopListening"),
                                 [this](const VLNotification&) { stopListening(); });
}

VLRemoteController::~VLRemoteController()
{
    // Observers go first, so that no "startListening" can restart the source during the teardown.
    // The repeat timer goes next, since its action calls back into this object.
    mPlatform.center.removeObserver(this);
    stopLoop();
    cleanupRemote();
}

bool VLRemoteController::isListening() const
{
    return remoteSource && remoteSource->isListening();
}

bool VLRemoteController::isRepeating() const
{
    return repeatTimer && repeatTimer->isValid();
}

void VLRemoteController::setupRemote()
{
    // An existing source is kept, so a second call changes nothing. The factory is called, not
    // moved from, so the source can be made anew after cleanupRemote.
    if (remoteSource || !mMakeSource)
        return;
    remoteSource = mMakeSource();
    if (remoteSource)
        remoteSource->setDelegate(this);
}

// Leaves the source stopped. Whoever calls this has to call startListening afterwards, as the
// constructor does.
void VLRemoteController::setRemoteMode(int)
{
    if (!remoteSource)
        return;
    if (remoteSource->isListening())
        remoteSource->stopListening();
    if (remoteSource->isInstallationOfRemoteDriverRequired(VLRemoteSource::ExclusiveMode))
        showDriverAlert();
}

void VLRemoteController::showDriverAlert()
{
    VLAlertRequest request;
    request.title =
        QCoreApplication::translate("VLRemoteController", "Access to the remote control necessary");
    request.text = QCoreApplication::translate(
                       "VLRemoteController",
                       "%1 needs the right to read the remote control's receiver. Add yourself to "
                       "the \u201cinput\u201d group (sudo usermod -aG input $USER) and log in "
                       "again, or install the udev rule that \u201cDownload\u201d fetches into "
                       "/etc/udev/rules.d and plug the receiver in again.")
                       .arg(QStringLiteral("Vellicor"));
    // The order counts: the switch below reads the answer as an index into this list, 0 for
    // "Download" and 1 for "More information". Any other answer opens nothing.
    request.buttons = {QCoreApplication::translate("VLRemoteController", "Download"),
                       QCoreApplication::translate("VLRemoteController", "More information"),
                       QCoreApplication::translate("VLRemoteController", "Cancel")};
    // A non-empty address in the defaults takes the place of the built-in one.
    const auto page = [this](const QString& key, const QString& fallback) {
        const QString url = mPlatform.defaults.stringForKey(key);
        return QUrl(url.isEmpty() ? fallback : url);
    };
    switch (mPlatform.alerts.runAlert(request).button) {
    case 0:
        mPlatform.workspace.openURL(page(driverDownloadURLKey(), kDefaultDownloadURL));
        break;
    case 1:
        mPlatform.workspace.openURL(page(driverInfoURLKey(), kDefaultInfoURL));
        break;
    default:
        break;
    }
}

void VLRemoteController::startListening()
{
    if (!remoteSource || remoteSource->isListening())
        return;
    // A failed start is only logged. A later "startListening" tries again as long as the source
    // does not report that it is listening.
    if (!remoteSource->startListening(VLRemoteSource::ExclusiveAutomaticMode))
        VLLog(0, QStringLiteral("Starting the remote in exclusive automatic mode failed"));
}

void VLRemoteController::stopListening()
{
    if (remoteSource && remoteSource->isListening())
        remoteSource->stopListening();
}

void VLRemoteController::cleanupRemote()
{
    if (!remoteSource)
        return;
    if (remoteSource->isListening())
        remoteSource->stopListening();
    // The source loses its delegate before it is destroyed, so that it holds no pointer to a
    // controller that may be on its way out.
    remoteSource->setDelegate(nullptr);
    remoteSource.reset();
}

// False while there is no view. It is asked anew for each move, so a held button switches from
// volume to menu moves when the overlay appears, without a new press.
bool VLRemoteController::menuMode()
{
    VLImageFlowBrowser* browser = mainController.imageFlowBrowser();
    return browser && browser->isFullScreen() && mainController.imageFlowMenuIsVisible();
}

void VLRemoteController::up()
{
    if (menuMode())
        mainController.imageFlowKeyDown(VLKey::UpArrow);
    else
        mainController.performHotkeyAction(QStringLiteral("VolumeUp"));
}

void VLRemoteController::down()
{
    if (menuMode())
        mainController.imageFlowKeyDown(VLKey::DownArrow);
    else
        mainController.performHotkeyAction(QStringLiteral("VolumeDown"));
}

// Used by the held left and right buttons only; their short presses change the track instead. Does
// nothing while there is no view.
void VLRemoteController::step(int by)
{
    // The view keeps the index within the album row.
    if (VLImageFlowBrowser* browser = mainController.imageFlowBrowser())
        browser->setSelectedIndex(browser->selectedIndex() + by);
}

void VLRemoteController::remoteButton(VLRemoteSource&, int code, bool pressed)
{
    using namespace VLRemoteButton;
    // A release ends the repeat whatever its code, and does nothing else; the commands belong to
    // the press.
    if (!pressed) {
        if (isRepeating())
            stopLoop();
        return;
    }
    switch (code) {
    case Up:
        up();
        break;
    case Down:
        down();
        break;
    case Left:
        mainController.performHotkeyAction(QStringLiteral("PrevTrack"));
        break;
    case Right:
        mainController.performHotkeyAction(QStringLiteral("NextTrack"));
        break;
    case Center:
        mainController.performHotkeyAction(QStringLiteral("PlayPause"));
        break;
    case Menu:
        if (menuMode())
            mainController.imageFlowToggleMenu();
        else
            mainController.playSelectedAlbum();
        break;
    // A held button arrives as the button's code combined with the Held bit, so it has cases of
    // its own. Only the four arrows repeat; Center and Menu act once per hold.
    case Up | Held:
        runLoop([this] { up(); });
        break;
    case Down | Held:
        runLoop([this] { down(); });
        break;
    case Left | Held:
        runLoop([this] { step(-1); });
        break;
    case Right | Held:
        runLoop([this] { step(1); });
        break;
    case Center | Held:
        mainController.imageFlowKeyDown(VLKey::Return);
        break;
    case Menu | Held:
        mainController.imageFlowToggleFullScreen();
        break;
    default:
        VLLogf(2, QStringLiteral("Unmapped event for Apple remote button %d"), code);
        break;
    }
}

void VLRemoteController::runLoop(std::function<void()> action)
{
    // Ends an earlier repeat first, so that two timers never run side by side.
    stopLoop();
    // The first timer call comes after 0.1 s, hence the direct call below. A button held for 0.35
    // s moves at 0, 0.1, 0.2 and 0.3 s, four times. The timer is set before that call, so an
    // action that calls stopLoop does end the repeat.
    repeatTimer =
        mPlatform.clock.scheduledTimer(kRepeatInterval, true, [action](VLTimer&) { action(); });
    action();
}

void VLRemoteController::stopLoop()
{
    // The timer is shared, so dropping this pointer alone need not stop it. Calling this with no
    // timer is harmless.
    if (repeatTimer)
        repeatTimer->invalidate();
    repeatTimer.reset();
}

/*
 * Runs the named commands that hotkeys and desktop actions send to the main controller, and
 * toggles its browser, floater and remote listening. A command name is looked up in a table, its
 * action drives the controller, and the player is then read back to choose the picture and level
 * that confirm the result. The confirmation is shown in a bezel window, subject to a user setting.
 * Commands need a player, and the bezel, its level bar and the floater are optional.
 */
#include "VLMainController.h"
#include "VLShowHideiTunes.h"
#include "application/VLApplication.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLVolumeIndicator.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLBezelWindow.h"
#include "displays/VLFloaterWindow.h"
#include "images/VLImages.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "preferences/VLPrefsController.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"
#include "time/VLClock.h"

#include <QLabel>

namespace
{

// What a command does and which bezel image confirms it (empty: none). `level` set: the bezel's
// level bar shows it (0 to 10).
struct VLCommandOutcome {
    QString image;
    std::optional<int> level;
};

using VLCommandAction = VLCommandOutcome (*)(VLMainController&, VLPlayer&);

struct VLCommand {
    const char* name;
    VLCommandAction action;
};

QString image(const char* name)
{
    return QString::fromLatin1(name);
}

// Maps a rating to one picture per 20 points by integer division: 60 gives bezelRating3.png, while
// 50 rounds down to bezelRating2.png.
QString ratingImage(int rating)
{
    return VLFormat(QStringLiteral("bezelRating%d.png"), rating / 20);
}

// Call this after the volume change, because it reads the player's volume at that moment. The
// division scales it to the level bar and drops the remainder, so a volume of 73 shows as 7.
VLCommandOutcome volumeOutcome(VLPlayer& player)
{
    return {image("bezelVolume.png"), player.volume() / 10};
}

// In the order the names are tested.
const VLCommand kCommands[] = {
    {"Vellicor",
     [](VLMainController& c, VLPlayer&) {
         c.toggleMain();
         return VLCommandOutcome{};
     }},
    {"iTunes",
     [](VLMainController&, VLPlayer& p) {
         ShowHideiTunes(p.iTunes(), p.isFrontmost());
         return VLCommandOutcome{};
     }},
    {"PlayPause",
     [](VLMainController& c, VLPlayer& p) {
         c.playPause();
         // The state is read after the toggle, so the picture shows what the player is doing now,
         // not what it was doing before.
         return VLCommandOutcome{image(p.isPlaying() ? "bezelPlay.png" : "bezelPause.png"), {}};
     }},
    {"NextTrack",
     [](VLMainController& c, VLPlayer&) {
         c.nextTrack();
         return VLCommandOutcome{image("bezelNext.png"), {}};
     }},
    {"PrevTrack",
     [](VLMainController& c, VLPlayer&) {
         c.previousTrack();
         return VLCommandOutcome{image("bezelPrevious.png"), {}};
     }},
    {"VolumeUp",
     [](VLMainController& c, VLPlayer& p) {
         c.volumeUp();
         return volumeOutcome(p);
     }},
    {"VolumeDown",
     [](VLMainController& c, VLPlayer& p) {
         c.volumeDown();
         return volumeOutcome(p);
     }},
    {"Mute",
     [](VLMainController& c, VLPlayer& p) {
         c.mute();
         // The command works both ways. Once muted, the bezel shows the mute picture without a
         // level; once unmuted, it shows the volume that is back in force.
         return p.muted() ? VLCommandOutcome{image("bezelMute.png"), {}} : volumeOutcome(p);
     }},
    {"Info",
     [](VLMainController& c, VLPlayer&) {
         c.toggleBezel();
         return VLCommandOutcome{};
     }},
    {"Shuffle",
     [](VLMainController& c, VLPlayer& p) {
         // In jukebox mode the command is ignored, and the empty outcome keeps a bezel from
         // confirming a change that did not happen.
         if (c.isJukeboxMode())
             return VLCommandOutcome{};
         c.toggleShuffle();
         return VLCommandOutcome{image(p.shuffle() ? "bezelShuffle.png" : "bezelShuffleOff.png"),
                                 {}};
     }},
    {"Repeat",
     [](VLMainController& c, VLPlayer& p) {
         c.cykleRepeatMode();
         const int mode = p.repeatMode();
         // Mode 0 is off and 1 repeats all; every other value gets the repeat-one picture.
         return VLCommandOutcome{image(mode == 0   ? "bezelRepeatOff.png"
                                       : mode == 1 ? "bezelRepeatAll.png"
                                                   : "bezelRepeatOne.png"),
                                 {}};
     }},
    {"Stop",
     [](VLMainController& c, VLPlayer&) {
         c.stop();
         return VLCommandOutcome{image("bezelStop.png"), {}};
     }},
    {"StopNoShow",
     [](VLMainController& c, VLPlayer&) {
         c.stop();
         return VLCommandOutcome{};
     }},
    {"RatingUp",
     [](VLMainController& c, VLPlayer&) {
         return VLCommandOutcome{ratingImage(c.increaseRating()), {}};
     }},
    {"RatingDown",
     [](VLMainController& c, VLPlayer&) {
         return VLCommandOutcome{ratingImage(c.decreaseRating()), {}};
     }},
};

} // namespace

// Runs at most one command. An unknown name falls through the loop with no effect beyond hiding
// the level bar.
void VLMainController::performHotkeyAction(const QString& command)
{
    // The level bar shares the bezel with the pictures, so it is hidden first; otherwise the bar
    // of an earlier volume command would stay under a picture that has no level.
    if (bezelLevelIndicator)
        bezelLevelIndicator->hide();
    if (!mPlayer)
        return;
    for (const VLCommand& entry : kCommands) {
        if (command != QLatin1String(entry.name))
            continue;
        const VLCommandOutcome outcome = entry.action(*this, *mPlayer);
        if (outcome.level && bezelLevelIndicator) {
            bezelLevelIndicator->setValue(*outcome.level);
            bezelLevelIndicator->show();
        }
        // The setting withholds only the bezel; the command itself has already run by now.
        if (!outcome.image.isEmpty() && mPlatform.defaults.boolForKey(QStringLiteral("OSDEnabled")))
            showBezel(outcome.image);
        return;
    }
}

void VLMainController::showBezel(const QString& imageName)
{
    mBezelImageName = imageName;
    if (OSDImageView)
        OSDImageView->setPixmap(VLImages::pixmapNamed(imageName));
    // The picture is set before the window is ordered in, so the bezel does not come up with the
    // previous command's image.
    if (OSD) {
        OSD->orderBack();
        OSD->display();
    }
}

void VLMainController::toggleMain()
{
    if (mainWin->isVisible()) {
        mainWin->orderOut();
        const bool otherWindow = (prefsWin && prefsWin->isVisible()) ||
                                 (logWin && logWin->isVisible()) ||
                                 (controlPanel && controlPanel->isVisible());
        // The application is hidden only when the preferences, log and control panel windows are
        // all absent or invisible, since one of them may still be in use.
        if (!otherWindow)
            mPlatform.clock.performAfterDelay(0.3, [this] { mApplication.hide(); });
        return;
    }
    applicationWasBroughtToFront();
}

void VLMainController::toggleBezel()
{
    if (!floater)
        return;
    if (floater->isVisible()) {
        floater->orderOut();
        return;
    }
    // Only a stopped player needs placeholder texts here. In other states the labels keep what
    // they already hold.
    if (mPlayer && mPlayer->isStopped()) {
        if (floaterTrack)
            floaterTrack->setText(QStringLiteral("Vellicor"));
        if (floaterArtist)
            floaterArtist->setText(VLLocalized("No song playing"));
        if (floaterAlbum)
            floaterAlbum->clear();
        if (floaterImage)
            floaterImage->setPixmap(VLImages::pixmapNamed(QStringLiteral("NSApplicationIcon")));
    }
    floater->orderBack(floaterTrack);
}

void VLMainController::toggleRemote(bool on)
{
    mPlatform.center.post(on ? QStringLiteral("startListening") : QStringLiteral("stopListening"));
}

void VLMainController::runDesktopAction(const QString& action)
{
    if (action == QLatin1String("ShowBrowser")) {
        applicationWasBroughtToFront();
        return;
    }
    // ShowBrowser is handled above because the command table has no such entry. Other names must
    // be known hotkey names before they reach the table.
    if (VLPrefsController::hotKeyNames().contains(action))
        performHotkeyAction(action);
}
